// Lives display and fail panel, re-derived every frame from what the
// player's bike wrote.
#include "race/crashFail.h"

#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"

namespace moto {

void crashFail::Start() {
  if (!aSource) aSource = GetComponent<AudioSource>();
  if (head1) flicker1 = head1->GetComponent<flicker>();
  if (head2) flicker2 = head2->GetComponent<flicker>();
  if (head3) flicker3 = head3->GetComponent<flicker>();
}

void crashFail::Update() {
  // The count does not yet include the crash in progress: at 0 the third icon flickers, and it
  // goes out once the count reads 1.
  if (crashstart) {
    if (failCount == 0 && flicker3) flicker3->SetEnabled(true);
    if (failCount == 1 && flicker2) flicker2->SetEnabled(true);
  }
  // Each value hides just its own icon, so the count has to be seen at 1, 2 and 3 in turn.
  if (failCount == 1 && head3) head3->SetActive(false);
  if (failCount == 2 && head2) head2->SetActive(false);
  if (failCount == 3 && head1) head1->SetActive(false);
  // The latch keeps the music from restarting every frame while isFail holds.
  if (isFail && !failDone) {
    failDone = true;
    if (failsub) failsub->SetActive(true);
    for (const Ref<GameObject>& control : raceControls)
      if (control) control->SetActive(false);
    if (engine().prefs().GetInt(prefkeys::kMusic) == 0 && aSource && finish) {
      aSource->clip = finish;
      aSource->volume = 0.5f;
      aSource->loop = true;
      aSource->Play();
    }
  }
}

}  // namespace moto
