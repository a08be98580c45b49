// A text entry field: pressed to take the keyboard, then typed text goes in
// at the caret; Backspace/Delete/arrows edit, Return ends the edit. A
// password field shows one mask character per letter typed.
#pragma once

#include <string>

#include "platform/core/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace moto {

enum class InputContentType { Standard, Password };

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;   // shows the (masked) text
  Ref<Graphic> placeholder;  // shown while the text is empty
  InputContentType contentType = InputContentType::Standard;
  int characterLimit = 0;  // letters (code points); 0 = no limit
  std::string asteriskChar = "*";
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit); the change handlers run when it changed.
  void SetText(std::string text);
  // What the text component shows: the text, or its mask.
  std::string displayText() const;
  bool isFocused() const { return focused_; }
  int caretPosition() const { return caret_; }  // in letters from the start

  void OnPointerDown(const PointerEvent& e) override;

  // Called by the UI system: taking and losing the keyboard, and this
  // frame's typing while focused.
  void Focus();
  void EndEdit();
  void ProcessTyping(const Input& input);
  // Copies the display text into the text component, shows the placeholder.
  void RefreshDisplay() const;

 private:
  void Insert(const std::u32string& typed);
  void Changed();
  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
};

}  // namespace moto
