// The language document read as a phrase book: the English entry's texts
// are the sources, and a text on screen that reads as one of them reads in
// another language as that entry's field of the same name. Numbers inside a
// text are kept: "Level 3" is the field "Level {1}" with 3 put back, so
// counts, times and level numbers need no field of their own. A field may
// also name the text a component writes in its place (written="..."): that
// text is a key and shows as the field in every language, English too.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "menu/localisation/ItemContainer.h"

namespace moto {

class TextBook {
 public:
  TextBook() = default;
  explicit TextBook(const ItemContainer& document);

  // The field whose English text is `english` exactly, or its pattern with
  // the numbers taken out; nullptr when the document has neither.
  const std::string* FieldOf(const std::string& english) const;
  // `english` in the language entry `key` ("TR", "French", ...): nullopt
  // when the text is not in the English entry or the language lacks the
  // field (the text then stays as it is).
  std::optional<std::string> Translate(const std::string& english, const std::string& key) const;
  // The text of `field` in `key`, "" when absent.
  const std::string& Field(const std::string& key, const std::string& field) const;
  bool empty() const { return fields_.empty(); }

  // "Level 12 of 20" -> "Level {1} of {2}" with {12, 20}: each run of digits
  // (with ':' or '.' inside, so a time stays one number) is a placeholder,
  // and so is a name quoted as ('...'), brackets and quotes kept.
  static std::string Pattern(const std::string& text, std::vector<std::string>* numbers);

  // The document "items", read once per process and shared.
  static const TextBook& Shared();

 private:
  std::map<std::string, std::string> fieldOfEnglish_;                 // English text -> field
  std::map<std::string, std::map<std::string, std::string>> fields_;  // language -> field -> text
};

}  // namespace moto
