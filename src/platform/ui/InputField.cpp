/*
 * Keeps the text as UTF-8 but edits it as code points, so the caret and the limit count letters
 * rather than bytes. ProcessTyping applies one frame's input to a focused field: typed letters
 * first, then erasing, caret keys and Return. Focus normally passes through the UI system; without
 * one, the field focuses itself and ends its own edit. RefreshDisplay pushes the result to the
 * text component and placeholder.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UISystem.h"

namespace moto {

void InputField::SetText(std::string text) {
  std::u32string letters = DecodeUtf8(text);
  if (characterLimit > 0 && letters.size() > static_cast<std::size_t>(characterLimit))
    letters.resize(static_cast<std::size_t>(characterLimit));
  std::string cleaned = EncodeUtf8(letters);
  // The caret moves to the end even when the text turns out unchanged and no handler runs.
  caret_ = static_cast<int>(letters.size());
  if (cleaned == text_) return;
  text_ = std::move(cleaned);
  Changed();
}

std::string InputField::displayText() const {
  if (contentType != InputContentType::Password) return text_;
  std::string masked;
  // Counts decoded letters, so a two-byte letter still shows a single mask.
  for (std::size_t i = 0, n = DecodeUtf8(text_).size(); i < n; ++i) masked += asteriskChar;
  return masked;
}

void InputField::OnPointerDown(const PointerEvent&) {
  if (!interactable) return;
  if (UISystem* ui = engine().GetSystem<UISystem>())
    ui->SetFocus(this);
  else
    Focus();
}

void InputField::Focus() {
  focused_ = true;
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
}

void InputField::EndEdit() {
  // Makes the end handlers run once per focus. The flag is cleared before they run, so a handler
  // calling EndEdit again returns here.
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Insert(const std::u32string& typed) {
  std::u32string letters = DecodeUtf8(text_);
  caret_ = std::clamp(caret_, 0, static_cast<int>(letters.size()));
  for (char32_t cp : typed) {
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters are keys, not text
    // At the limit the rest of the typed text is dropped; letters already present stay.
    if (characterLimit > 0 && letters.size() >= static_cast<std::size_t>(characterLimit)) break;
    letters.insert(letters.begin() + caret_, cp);
    ++caret_;
  }
  text_ = EncodeUtf8(letters);
}

void InputField::ProcessTyping(const Input& input) {
  if (!focused_) return;
  // Comparing against the starting text gives one change event per frame at most, and none if a
  // letter is typed and erased in the same frame.
  const std::string before = text_;
  if (!input.inputString().empty()) Insert(DecodeUtf8(input.inputString()));
  std::u32string letters = DecodeUtf8(text_);
  caret_ = std::clamp(caret_, 0, static_cast<int>(letters.size()));
  // Erases the letter before the caret: with the caret at 3, letter index 2 goes and the caret
  // ends at 2.
  if (input.GetKeyDown(KeyCode::Backspace) && caret_ > 0)
    letters.erase(static_cast<std::size_t>(--caret_), 1);
  if (input.GetKeyDown(KeyCode::Delete) && caret_ < static_cast<int>(letters.size()))
    letters.erase(static_cast<std::size_t>(caret_), 1);
  if (input.GetKeyDown(KeyCode::LeftArrow) && caret_ > 0) --caret_;
  if (input.GetKeyDown(KeyCode::RightArrow) && caret_ < static_cast<int>(letters.size())) ++caret_;
  if (input.GetKeyDown(KeyCode::Home)) caret_ = 0;
  if (input.GetKeyDown(KeyCode::End)) caret_ = static_cast<int>(letters.size());
  text_ = EncodeUtf8(letters);
  // Comes before the Return check, so change handlers see the final text before the edit ends.
  if (text_ != before) Changed();
  if (input.GetKeyDown(KeyCode::Return)) {
    if (UISystem* ui = engine().GetSystem<UISystem>())
      ui->SetFocus(nullptr);
    else
      EndEdit();
  }
}

void InputField::Changed() { onValueChanged.Invoke(text_); }

void InputField::RefreshDisplay() const {
  if (Text* t = textComponent.get()) t->text = displayText();
  if (Graphic* p = placeholder.get()) {
    // Enabling rather than activating: no object wakes while the UI draws.
    p->SetEnabled(text_.empty());
  }
}

}  // namespace moto
