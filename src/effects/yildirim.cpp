#include "effects/yildirim.h"

#include "platform/core/Engine.h"

namespace moto {

void yildirim::Start() {
  if (!source) source = GetComponent<AudioSource>();
  StartCoroutine(Storm());
}

void yildirim::ShowLightning(bool shown) {
  if (GameObject* l = Lightning.get()) l->SetActive(shown);
}

// Dark, flash, dark, ... for as long as the object lives. The thunder runs
// on its own, so a short gap may bring the next flash over earlier thunder.
Coroutine yildirim::Storm() {
  for (;;) {
    co_await WaitForSeconds{engine().random().Range(offMin, offMax)};
    ShowLightning(true);
    StartCoroutine(ThunderAfterFlash());
    co_await WaitForSeconds{engine().random().Range(onMin, onMax)};
    ShowLightning(false);
  }
}

Coroutine yildirim::ThunderAfterFlash() {
  co_await WaitForSeconds{engine().random().Range(kThunderDelayMin, kThunderDelayMax)};
  AudioSource* s = source.get();
  if (!s || Thunder.empty()) co_return;
  const int pick = engine().random().Range(0, static_cast<int>(Thunder.size()));
  s->PlayOneShot(Thunder[static_cast<std::size_t>(pick)]);
}

}  // namespace moto
