/*
 * Once the finish is flagged, circles the selected bike and keeps it visible beside the card. The
 * first LateUpdate after that stops the chase camera and settles the starting angle and position;
 * from then on each frame advances the angle, fits the radius to the strip found by FreeSide,
 * keeps the goal above the ground and eases towards it. The camera has to be moved before it is
 * aimed, and aimed before it is turned sideways.
 */
#include "scenes/FinishCamera.h"

#include <algorithm>
#include <cmath>

#include "bike/MBike.h"
#include "camera/SmoothCam.h"
#include "common/Interp.h"
#include "common/Layers.h"
#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "race/oynamaEkranYonetim.h"
#include "race/oyunBaslangicV0.h"

namespace moto {

// Picks the wider strip beside the card, the left one on a tie, and returns its centre and width
// as shares of the screen. On a screen 1000 wide with a card from 600 to 950, the strips are 600
// and 50, giving centre 0.3 and width 0.6.
FinishCamera::Frame FinishCamera::FreeSide(float cardLeft, float cardRight, float screenWidth) {
  if (screenWidth <= 0.0f) return {};
  const float left = std::max(cardLeft, 0.0f), right = std::max(screenWidth - cardRight, 0.0f);
  const float side = std::max(left, right);
  if (side < 0.08f * screenWidth) return {};  // no room: the middle, behind the card
  const float centre = left >= right ? left * 0.5f : screenWidth - right * 0.5f;
  return {centre / screenWidth, side / screenWidth};
}

// A camera farther from the bike than kRiderReach stays where it is; a closer one goes behind the
// bike. The heading is flattened first, and a bike pointing straight up or down has none, so -Z
// stands in and avoids a division by zero.
Vec3 FinishCamera::StartPoint(const Vec3& camera, const Vec3& bike, const Vec3& bikeForward, float distance,
                              float height) {
  if (glm::length(camera - bike) > kRiderReach) return camera;
  Vec3 back = -Vec3(bikeForward.x, 0.0f, bikeForward.z);
  const float flat = glm::length(back);
  back = flat > 1e-4f ? back / flat : Vec3(0, 0, -1);
  return bike + back * distance + Vec3(0, height, 0);
}

void FinishCamera::LateUpdate() {
  if (!screen || !screen->isFinish || !opening || !opening->seciliMotorMbike) return;
  Transform& bike = opening->seciliMotorMbike->transform();
  if (!circling_) {
    circling_ = true;
    // The chase camera stops here, out of its head view so the rider's head
    // is drawn again.
    if (chase) {
      chase->index = 1;
      chase->headoff = false;
      chase->SetEnabled(false);
    }
    if (camera) camera->fieldOfView = fieldOfView;
    const Vec3 right = bike.rotation() * Vec3(1, 0, 0);
    // Starts the circle on the bike's right side, in the same x and z terms the goal uses below.
    angle_ = std::atan2(right.z, right.x) * 57.29578f;
    const Vec3 start = StartPoint(transform().position(), bike.position(), bike.rotation() * Vec3(0, 0, 1),
                                  distance, height);
    // StartPoint hands back the same position when no jump is needed. After a jump the old
    // smoothing velocity no longer applies and would drag the camera off its new place.
    if (start != transform().position()) {
      transform().SetPosition(start);
      velocity_ = Vec3(0.0f);
    }
  }
  // Unscaled time keeps the circle turning even if game time is slowed or stopped.
  const float dt = engine().time().unscaledDeltaTime;
  angle_ += turnRate * dt;
  const float a = angle_ * 0.01745329f;
  const Vec3 centre = bike.position();
  // The free side beside the card, and how far back the bike fits in it.
  Frame frame;
  const float w = float(engine().screen().width), h = float(std::max(engine().screen().height, 1));
  if (card && card->gameObject().activeInHierarchy()) {
    if (const Canvas* canvas = card->GetComponentInParent<Canvas>()) {
      const float x0 = canvas->CanvasToScreen(card->canvasRect().min).x;
      const float x1 = canvas->CanvasToScreen(card->canvasRect().max).x;
      frame = FreeSide(std::min(x0, x1), std::max(x0, x1), w);
    }
  }
  const float fov = camera ? camera->fieldOfView : fieldOfView;
  const float halfWidth = std::tan(fov * 0.5f * 0.01745329f) * w / h;  // tan of half the horizontal view
  // The bike's length should fill 80% of the free strip. With halfWidth 1 and a strip of 0.5, the
  // range is bikeLength / 0.8 before the limits; the 0.01 floor prevents division by zero.
  const float range =
      std::clamp(bikeLength / std::max(frame.width * 2.0f * halfWidth * 0.8f, 0.01f), distance, maxDistance);
  Vec3 goal = centre + Vec3(std::cos(a) * range, height, std::sin(a) * range);
  RaycastHit hit;
  // Starting 50 m up lets the ray meet the ground even when the goal itself lies under a slope.
  const Vec3 above = goal + Vec3(0, 50, 0);
  if (Physics::Raycast(engine(), above, {0, -1, 0}, &hit, 100.0f, LayerMask(kGroundLayer)) &&
      goal.y < hit.point.y + groundClearance)
    goal.y = hit.point.y + groundClearance;
  Transform& t = transform();
  t.SetPosition(SmoothDamp(t.position(), goal, velocity_, settleTime, kInfinity, dt));
  t.LookAt(centre + Vec3(0, lookHeight, 0));
  // Turned so the bike sits at the free side's middle across the screen.
  const float turn = std::atan((frame.x * 2.0f - 1.0f) * halfWidth) * 57.29578f;
  // The exponential step eases at the same pace whatever the frame length. For a strip centred at
  // 0.3 with halfWidth 1, turn is about -21.8 degrees, so the camera yaws right and the bike moves
  // left on screen.
  turn_ += (turn - turn_) * (1.0f - std::exp(-dt / std::max(settleTime, 0.01f)));
  // LookAt has just replaced the rotation, so the whole eased turn is applied anew each frame
  // rather than adding up.
  t.SetRotation(AngleAxis(-turn_, kUp) * t.rotation());
}

}  // namespace moto
