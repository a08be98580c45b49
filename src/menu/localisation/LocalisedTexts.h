// Puts every text of a scene (menus, race screen) in the chosen language
// "dil": a text that the language document's English entry holds shows as
// the chosen entry's field of the same name (see TextBook). Texts that a
// component writes later ("LOCKED", a place, "NEW BEST!") are caught in the
// frame they change, after the frame's work and before it is drawn; a text
// the document lacks stays as written. The menu's language button takes
// effect at once.
#pragma once

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace moto {

class TextBook;

class LocalisedTexts : public Behaviour {
 public:
  void Start() override;
  void LateUpdate() override;

  // `english` in the language the preference "dil" chooses now (itself
  // when the document has no such text).
  static std::string InChosenLanguage(Engine& engine, const std::string& english);

 private:
  struct Entry {
    Ref<Text> text;
    std::string source;   // what the scene or a component wrote, before translation
    std::string written;  // what this component put in its place
    bool typed = false;   // the text of an input field: left as the player types it
  };
  void Apply(const std::string& languageKey);

  const TextBook* book_ = nullptr;
  int language_ = -1;                     // the "dil" applied
  std::map<const Text*, Entry> entries_;  // the scene's texts, alive ones only
};

}  // namespace moto
