// The control writer: virtual axes to the shared holder.
#include "bike/MobileControls.h"

#include "common/ObjectNames.h"
#include "platform/core/Engine.h"

namespace moto {

void MobileControls::Start() {
  if (!ctrlHub) ctrlHub = engine().Find(objectnames::kGameScenario);  // unless the scene handed it over
  if (ctrlHub && !outsideControls) outsideControls = ctrlHub->GetComponent<controlHub>();
}

void MobileControls::Update() {
  if (!outsideControls) return;
  const Input& in = engine().input();
  const bool fullThrottleKey = in.GetKey(KeyCode::Alpha2);
  if (!fullThrottleKey) {
    outsideControls->Vertical = in.GetAxis("Vertical") / 1.112f;
    if (in.GetAxis("Vertical") < 0.0f) outsideControls->Vertical = outsideControls->Vertical * 1.112f;
  }
  outsideControls->Horizontal = in.GetAxis("Horizontal");
  if (fullThrottleKey) outsideControls->Vertical = 1.0f;
}

}  // namespace moto
