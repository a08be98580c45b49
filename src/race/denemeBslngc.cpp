// The countdown: one count per second of physics steps, the text animation
// between counts in the frame, and the hand-over to the race once `Basladi`
// is set.
#include "race/denemeBslngc.h"

#include <algorithm>
#include <cmath>

#include "common/Interp.h"
#include "platform/core/Engine.h"

namespace moto {

void denemeBslngc::Start() {
  aSource = GetComponent<AudioSource>();
  if (Basla && gerisay) gerisay->SetActive(true);
  if (te && a == 5) te->text = "5";
  if (gerisay) rect = gerisay->GetComponent<RectTransform>();
  if (rect) startLoc = Vec3(rect->anchoredPosition, 0.0f);
  endLoc = Vec3(startLoc.x, startLoc.y * 0.5f, startLoc.z);
  text = Color{1.0f, 0.306f, 0.0f, 0.75f};
  if (te) te->color = text;
}

// Text and clip of the count that was `before` the decrease.
void denemeBslngc::ShowCount(int before) {
  auto say = [this](const char* s, const ClipRef& clip) {
    if (te) te->text = s;
    if (aSource && clip) aSource->PlayOneShot(clip);
  };
  switch (before) {
    case 5:
      if (te) te->text = "5";
      break;
    case 4:
      say("3", uc);
      break;
    case 3:
      say("2", iki);
      break;
    case 2:
      say("1", bir);
      break;
    case 1:
      text = Color{0.0f, 1.0f, 0.0f, text.a};
      if (te) te->color = text;
      say("G O", go);
      break;
    case 0:
      Basladi = true;
      break;
    default:
      break;
  }
}

// A count every `sec` of fixed steps, the first on the race's first step:
// a wait in frame time would end on whichever frame passes its second, and
// the bikes would leave the line on a step that hangs on the frame rate.
void denemeBslngc::FixedUpdate() {
  const double stepSeconds = engine().time().fixedDeltaTime;
  const int perCount = std::max(1, static_cast<int>(std::lround(sec.seconds / stepSeconds)));
  if (steps_++ % perCount != 0) return;
  if (steps_ > 1) {
    // The second before has passed: the number goes back to where it began.
    if (rect) {
      rect->anchoredPosition = Vec2(startLoc.x, startLoc.y);
      rect->SetLocalScale(Vec3(1.0f));
    }
    text.a = 0.75f;
    if (te) te->color = text;
  }
  if (Basladi) {
    routineEnd = true;
    SetEnabled(false);
    if (gerisay) engine().Destroy(*gerisay);
    return;
  }
  CountStep();
}

void denemeBslngc::CountStep() {
  if (te && a == 5) te->text = "5";
  if (te && a == 4) te->text = "4";
  const int before = a;
  a -= 1;
  ShowCount(before);
}

// While counting the number drifts down to half height, doubles in size and
// fades out within the second.
void denemeBslngc::Animate(float dt) {
  if (rect) {
    const Vec3 p = Lerp(Vec3(rect->anchoredPosition, 0.0f), endLoc, 2.0f * dt);
    rect->anchoredPosition = Vec2(p.x, p.y);
    const Vec3 s = rect->localScale();
    rect->SetLocalScale(Vec3(Lerp(s.x, 2.0f, 2.0f * dt), Lerp(s.y, 2.0f, 2.0f * dt), 1.0f));
  }
  text.a = SmoothDamp(text.a, 0.0f, velocity, 0.8f, kInfinity, dt);
  if (te) te->color = text;
}

void denemeBslngc::LateUpdate() {
  if (a > 0 && !Basladi) Animate(engine().time().deltaTime);
  if (engine().time().timeScale == 0.0f && te) te->text = "";
}

}  // namespace moto
