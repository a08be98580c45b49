/*
 * Turns the language document into two lookups, from language and field to text and from English
 * text to field, and translates by going through both. Translate tries the whole text first, then
 * its Pattern, and puts the numbers taken out back into the translated field. Shared builds one
 * book on first use; if the document cannot be loaded, that book is empty and nothing translates.
 */
#include "menu/localisation/TextBook.h"

#include <cctype>

#include "platform/core/Log.h"

namespace moto {

// Empty texts are left out, so an empty result from Field means missing, and an empty later
// duplicate does not erase an earlier text.
TextBook::TextBook(const ItemContainer& document) {
  for (const Item& item : document.items) {
    auto& language = fields_[item.name];
    for (auto& [field, text] : item.AllFields())
      if (!text.empty()) language[field] = text;  // a later duplicate wins, as in the menu
  }
  const auto english = fields_.find("English");
  if (english == fields_.end()) return;
  // The map runs in field-name order, so of two fields with the same English text the
  // alphabetically first is kept.
  for (const auto& [field, text] : english->second) fieldOfEnglish_.emplace(text, field);  // first field wins
  // What a component writes in a field's place reads as that field, in
  // English too: it is a key, never shown as it is written.
  if (const Item* item = document.Find("English"))
    for (const auto& [field, key] : item->written) fieldOfEnglish_[key] = field;
}

// Each placeholder takes its number from the count of pieces stored so far, so the vector must
// come in empty. "Time 1:05.2 of 3" gives "Time {1} of {2}" with 1:05.2 and 3. With a null vector
// every placeholder reads {1}.
std::string TextBook::Pattern(const std::string& text, std::vector<std::string>* numbers) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // A name in quotes and brackets, ('lvl21'), is kept whole as well: a
    // scene's name in a judge's finding.
    if (text.compare(i, 2, "('") == 0) {
      const std::size_t close = text.find("')", i + 2);
      // Without a closing mark the opening one is copied like ordinary characters.
      if (close != std::string::npos) {
        if (numbers) numbers->push_back(text.substr(i + 2, close - i - 2));
        out += "('{" + std::to_string(numbers ? numbers->size() : 1) + "}')";
        i = close + 2;
        continue;
      }
    }
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    // A ':' or '.' joins the number only when a digit follows, so the full stop in "Level 3."
    // stays outside it.
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                 ((text[end] == ':' || text[end] == '.') && end + 1 < text.size() &&
                                  std::isdigit(static_cast<unsigned char>(text[end + 1])))))
      ++end;
    if (numbers) numbers->push_back(text.substr(i, end - i));
    out += "{" + std::to_string(numbers ? numbers->size() : 1) + "}";
    i = end;
  }
  return out;
}

const std::string* TextBook::FieldOf(const std::string& english) const {
  if (const auto it = fieldOfEnglish_.find(english); it != fieldOfEnglish_.end()) return &it->second;
  std::vector<std::string> numbers;
  const std::string pattern = Pattern(english, &numbers);
  // With no numbers the pattern equals the text that was just looked up, so a second search cannot
  // succeed.
  if (numbers.empty()) return nullptr;
  const auto it = fieldOfEnglish_.find(pattern);
  return it != fieldOfEnglish_.end() ? &it->second : nullptr;
}

const std::string& TextBook::Field(const std::string& key, const std::string& field) const {
  static const std::string kNone;
  const auto language = fields_.find(key);
  if (language == fields_.end()) return kNone;
  const auto it = language->second.find(field);
  return it != language->second.end() ? it->second : kNone;
}

std::optional<std::string> TextBook::Translate(const std::string& english, const std::string& key) const {
  if (const auto it = fieldOfEnglish_.find(english); it != fieldOfEnglish_.end()) {
    const std::string& text = Field(key, it->second);
    if (text.empty()) return std::nullopt;
    return text;
  }
  std::vector<std::string> numbers;
  const std::string pattern = Pattern(english, &numbers);
  const auto it = numbers.empty() ? fieldOfEnglish_.end() : fieldOfEnglish_.find(pattern);
  if (it == fieldOfEnglish_.end()) return std::nullopt;
  std::string out = Field(key, it->second);
  if (out.empty()) return std::nullopt;
  for (std::size_t k = numbers.size(); k >= 1; --k) {  // {10} before {1}
    const std::string mark = "{" + std::to_string(k) + "}";
    // A translation may repeat a mark or place it elsewhere. The search resumes behind the
    // inserted number, so that inserted text is not searched for the same mark.
    for (std::size_t at = out.find(mark); at != std::string::npos;
         at = out.find(mark, at + numbers[k - 1].size()))
      out.replace(at, mark.size(), numbers[k - 1]);
  }
  return out;
}

const TextBook& TextBook::Shared() {
  // The initialiser runs once, so a failed load is logged once and not retried.
  static const TextBook book = [] {
    std::string error;
    const auto document = ItemContainer::Load("items", &error);
    if (!document) {
      Log::Error("language document: " + error + "; every screen stays in English");
      return TextBook();
    }
    return TextBook(*document);
  }();
  return book;
}

}  // namespace moto
