#include "menu/localisation/LocalisedTexts.h"

#include <cctype>

#include "menu/localisation/ItemLoader.h"
#include "menu/localisation/TextBook.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/InputField.h"
#include "progress/PrefKeys.h"

namespace moto {

namespace {

// Never a text on screen: the entry is translated on the next pass.
const std::string kUnwritten(1, '\x01');

bool HasWords(const std::string& text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalpha(u)) return true;
  }
  return false;
}

// What the player types stays as typed.
bool IsTyped(const Text& t) {
  const Transform* parent = t.transform().parent();
  const InputField* field = parent ? parent->gameObject().GetComponent<InputField>() : nullptr;
  return field && field->textComponent.get() == &t;
}

}  // namespace

void LocalisedTexts::Start() { book_ = &TextBook::Shared(); }

std::string LocalisedTexts::InChosenLanguage(Engine& engine, const std::string& english) {
  const char* key = ItemLoader::KeyOfLanguage(engine.prefs().GetInt(prefkeys::kDil));
  return TextBook::Shared().Translate(english, key).value_or(english);
}

void LocalisedTexts::LateUpdate() {
  if (!book_ || book_->empty()) return;
  const int dil = engine().prefs().GetInt(prefkeys::kDil);
  const char* key = ItemLoader::KeyOfLanguage(dil);
  if (dil != language_) {
    // A new language: every text still showing this component's words goes
    // back to its source and is translated again below.
    language_ = dil;
    for (auto& [_, e] : entries_) {
      if (!e.text || e.text->text != e.written) continue;  // rewritten since: taken below as new
      e.text->text = e.source;
      e.written = kUnwritten;
    }
  }
  Apply(*key ? key : "English");
}

void LocalisedTexts::Apply(const std::string& languageKey) {
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.text ? std::next(it) : entries_.erase(it);  // destroyed texts
  for (Text* t : engine().FindObjectsOfType<Text>(true)) {
    Entry& e = entries_[t];
    // Whether a text is an input field's is settled when the scene is built:
    // asked once per text, not every frame.
    if (!e.text) e = Entry{t, t->text, kUnwritten, IsTyped(*t)};
    if (e.typed || t->text == e.written) continue;
    e.source = t->text;
    // Digits and signs alone (the clock, the speed, a count) have no words
    // to look up: the race screen's numbers change every frame.
    e.written = HasWords(e.source) ? book_->Translate(e.source, languageKey).value_or(e.source) : e.source;
    t->text = e.written;
  }
}

}  // namespace moto
