/*
 * Looks on a button object for its text or its audio source and does nothing when that is absent.
 */
#include "menu/MenuColours.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

namespace moto {

void ColourButtonText(const Ref<GameObject>& button, const Color& colour) {
  if (!button) return;
  if (Text* text = button->GetComponentInChildren<Text>(true)) text->color = colour;
}

void PlayButtonClick(const Ref<GameObject>& button) {
  if (!button) return;
  if (AudioSource* source = button->GetComponent<AudioSource>()) source->Play();
}

}  // namespace moto
