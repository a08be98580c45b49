// The bike's drawn model. Local axes of the body: x to the right, y up, z
// forward, the origin between the axles at their height; the ground lies a
// wheel radius below.
#include "bike/BikeModel.h"

#include <cmath>
#include <vector>

#include "common/Interp.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace moto {

namespace {

// The catalogue model holds these choices as plain numbers, so the order of the names in each of
// these enums is part of the data's meaning: inserting or swapping one would change the look of
// existing bikes. In the switches below, the last name of an enum and any number outside it share
// the default branch.
enum Tank { kSlimTank, kRoundTank, kBigTank };
enum Plate { kOvalPlate, kSquarePlate, kShieldPlate };
enum Exhaust { kLowExhaust, kHighExhaust, kTwinExhaust };
enum Frame { kCradleFrame, kPerimeterFrame, kTrellisFrame };
enum Fork { kConventionalFork, kUpsideDownFork };

const Color kSteel{0.24f, 0.24f, 0.27f, 1.0f};
const Color kAlloy{0.74f, 0.75f, 0.78f, 1.0f};
const Color kChrome{0.86f, 0.87f, 0.9f, 1.0f};
const Color kGold{0.85f, 0.68f, 0.18f, 1.0f};
const Color kRubber{0.08f, 0.08f, 0.08f, 1.0f};
const Color kPipe{0.62f, 0.58f, 0.55f, 1.0f};
const Color kLamp{1.0f, 0.95f, 0.75f, 1.0f};

// Returns the new object so that a caller can scale it or hang further shapes on it, as the
// engine's cooling fins hang on the cylinder.
GameObject& Shape(moto::Engine& e, Transform& parent, std::shared_ptr<Mesh> mesh, const Color& c,
                  const Vec3& at, const Vec3& euler = Vec3(0.0f)) {
  GameObject& o = e.CreateObject("shape", &parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalEulerAngles(euler);
  AddMeshRenderer(o, std::move(mesh), Material::Colored(c));
  return o;
}

// The scale works along the mesh's own axes, before the euler turn, so for a turned shape x, y and
// z here are not the bike's axes.
void Scaled(moto::Engine& e, Transform& parent, std::shared_ptr<Mesh> mesh, const Color& c, const Vec3& at,
            const Vec3& euler, const Vec3& scale) {
  Shape(e, parent, std::move(mesh), c, at, euler).transform().SetLocalScale(scale);
}

// A round tube along the points (bent pipes and frame rails), its axis in
// the bike's side plane or across it.
void Tube(moto::Engine& e, Transform& parent, const std::vector<Vec3>& points, float radius, const Color& c) {
  // Eight points 45 degrees apart make the cross-section. The list of path points must not be
  // empty, since its first and last entries are read below.
  std::vector<Vec2> ring;
  for (int i = 0; i < 8; ++i) {
    const float a = 6.2831853f * float(i) / 8.0f;
    ring.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  // Compares only the end points: a tube that spans more in x than in y and z together counts as
  // running across. Its path is then nearly parallel to kRight, which could no longer orient the
  // ring, so kUp takes its place.
  const bool across =
      std::fabs(points.back().x - points.front().x) >
      std::fabs(points.back().y - points.front().y) + std::fabs(points.back().z - points.front().z);
  Shape(e, parent, MeshBuilder::Extrude(points, ring, true, across ? kUp : kRight), c, Vec3(0.0f));
}

// A flat beam `depth` tall in the side plane and `thick` across (a
// perimeter frame's spars).
void Beam(moto::Engine& e, Transform& parent, const std::vector<Vec3>& points, float depth, float thick,
          const Color& c) {
  // The first coordinate of the section is the depth and the second the thickness, the corners
  // going round in the same sense as the ring in Tube. A 0.12 by 0.035 spar gives d = 0.06 and w =
  // 0.0175.
  const float d = depth * 0.5f, w = thick * 0.5f;
  const std::vector<Vec2> box{{-d, -w}, {d, -w}, {d, w}, {-d, w}};
  Shape(e, parent, MeshBuilder::Extrude(points, box, true, kRight), c, Vec3(0.0f));
}

// Tank and shrouds take the body colour and the seat the trim colour. The positions are fixed
// numbers in the body's axes and do not follow the wheelbase.
void DrawTank(moto::Engine& e, Transform& m, const BikeTuning& t) {
  switch (t.model.tank) {
    case kSlimTank:
      Shape(e, m, MeshBuilder::Box(Vec3(0.17f, 0.15f, 0.5f)), t.body, Vec3(0.0f, 0.66f, 0.12f),
            Vec3(-8, 0, 0));
      // Narrow shrouds over the radiators.
      for (float side : {-1.0f, 1.0f})
        Shape(e, m, MeshBuilder::Box(Vec3(0.03f, 0.2f, 0.24f)), t.body, Vec3(side * 0.1f, 0.56f, 0.3f),
              Vec3(-20, side * 8.0f, 0));
      Shape(e, m, MeshBuilder::Box(Vec3(0.2f, 0.07f, 0.62f)), t.trim, Vec3(0.0f, 0.68f, -0.32f));
      break;
    case kRoundTank:
      // The 82 degree pitch lays the capsule almost flat along the bike, which turns its own z
      // axis nearly upright. The 0.9 therefore lowers the tank, while 1.05 widens it.
      Scaled(e, m, MeshBuilder::Capsule(0.12f, 0.56f), t.body, Vec3(0.0f, 0.63f, 0.13f), Vec3(82, 0, 0),
             Vec3(1.05f, 1.0f, 0.9f));
      // The sign multiplies both the offset and the yaw, so the two shrouds mirror each other: x
      // -0.14 with yaw -10 on the left, x 0.14 with yaw 10 on the right.
      for (float side : {-1.0f, 1.0f})
        Shape(e, m, MeshBuilder::Box(Vec3(0.05f, 0.24f, 0.3f)), t.body, Vec3(side * 0.14f, 0.54f, 0.28f),
              Vec3(-15, side * 10.0f, 0));
      Shape(e, m, MeshBuilder::Box(Vec3(0.22f, 0.09f, 0.58f)), t.trim, Vec3(0.0f, 0.67f, -0.33f));
      break;
    default:  // a desert tank: tall and wide, wings down the sides, a short seat behind it
      Shape(e, m, MeshBuilder::Box(Vec3(0.32f, 0.26f, 0.5f)), t.body, Vec3(0.0f, 0.62f, 0.14f),
            Vec3(-6, 0, 0));
      for (float side : {-1.0f, 1.0f})
        Shape(e, m, MeshBuilder::Box(Vec3(0.1f, 0.2f, 0.34f)), t.body, Vec3(side * 0.19f, 0.46f, 0.2f),
              Vec3(-10, 0, 0));
      Shape(e, m, MeshBuilder::Box(Vec3(0.3f, 0.05f, 0.3f)), t.trim, Vec3(0.0f, 0.77f, 0.12f),
            Vec3(-6, 0, 0));
      Shape(e, m, MeshBuilder::Box(Vec3(0.24f, 0.1f, 0.5f)), t.trim, Vec3(0.0f, 0.68f, -0.36f));
      break;
  }
}

}  // namespace

// The front plate on the fork and a plate on each side under the seat.
void DrawBikePlates(moto::Engine& e, Transform& m, Transform& fork, const BikeTuning& t) {
  const Color& c = t.model.plateColour;
  // The block contrasts with the plate by the sum of its colour channels. A white plate sums to
  // 3.0 and gets the dark block; a red of 0.85, 0.1, 0.1 sums to 1.05 and gets the light one. A
  // sum of exactly 1.5 counts as dark.
  const Color number =
      c.r + c.g + c.b > 1.5f ? Color{0.08f, 0.08f, 0.1f, 1.0f} : Color{0.95f, 0.95f, 0.95f, 1.0f};
  // Both are in the fork's axes, so the front plate turns with the steering. The tilt matches the
  // 20 degree lean of the fork tubes.
  const Vec3 front(0.0f, 0.86f, -0.02f), tilt(-20, 0, 0);
  switch (t.model.plate) {
    case kOvalPlate:
      // A cylinder's axis is its y, where a box plate faces along z. The pitch is therefore the
      // tilt of -20 with a further -90, which brings the round face to the front.
      Scaled(e, fork, MeshBuilder::Cylinder(0.12f, 0.02f), c, front, Vec3(-110, 0, 0),
             Vec3(1.0f, 1.0f, 0.8f));
      // Turned 90 degrees about z, the disc's own x stands upright. The scale then makes an oval
      // 0.12 x 2 x 0.9 = 0.216 m high and 0.288 m long.
      for (float side : {-1.0f, 1.0f})
        Scaled(e, m, MeshBuilder::Cylinder(0.12f, 0.02f), c, Vec3(side * 0.12f, 0.5f, -0.45f), Vec3(0, 0, 90),
               Vec3(0.9f, 1.0f, 1.2f));
      break;
    case kSquarePlate:
      Shape(e, fork, MeshBuilder::Box(Vec3(0.24f, 0.21f, 0.02f)), c, front, tilt);
      for (float side : {-1.0f, 1.0f})
        Shape(e, m, MeshBuilder::Box(Vec3(0.02f, 0.21f, 0.28f)), c, Vec3(side * 0.12f, 0.5f, -0.46f),
              Vec3(-10, 0, 0));
      break;
    default:  // an enduro's headlight mask
      Shape(e, fork, MeshBuilder::Box(Vec3(0.26f, 0.27f, 0.03f)), c, front, tilt);
      // A pitch of 70 is the mask's -20 plus 90, so the lamp's axis runs square to the mask.
      Shape(e, fork, MeshBuilder::Cylinder(0.055f, 0.03f), kLamp, front + Vec3(0.0f, -0.03f, 0.02f),
            Vec3(70, 0, 0));
      for (float side : {-1.0f, 1.0f})
        Shape(e, m, MeshBuilder::Box(Vec3(0.02f, 0.2f, 0.34f)), c, Vec3(side * 0.12f, 0.48f, -0.44f),
              Vec3(-6, 0, 0));
      break;
  }
  // The number's field on each plate: a dark (or light) block.
  if (t.model.plate != kShieldPlate)
    Shape(e, fork, MeshBuilder::Box(Vec3(0.08f, 0.12f, 0.01f)), number, front + Vec3(0.0f, 0.0f, 0.015f),
          tilt);
  // The plate's outer face is at 0.12 + 0.01 = 0.13 m and the block spans 0.129 to 0.139 m. It
  // stands proud of the plate, with no face in the same plane to flicker against.
  for (float side : {-1.0f, 1.0f})
    Shape(e, m, MeshBuilder::Box(Vec3(0.01f, 0.11f, 0.08f)), number, Vec3(side * 0.134f, 0.5f, -0.45f));
}

namespace {

// The engine size scales the case and the cylinder, and raises the cylinder's centre with it, so
// the two stay joined. DrawExhaust derives its port height from the same size, and the two
// formulas belong together.
void DrawEngine(moto::Engine& e, Transform& m, const BikeTuning& t) {
  const float s = t.model.engineSize;
  Shape(e, m, MeshBuilder::Box(Vec3(0.24f, 0.24f, 0.32f) * s), t.trim, Vec3(0.0f, 0.28f, 0.02f));
  // The cylinder with its cooling fins, leaning forward.
  Transform& cyl = Shape(e, m, MeshBuilder::Box(Vec3(0.17f, 0.2f, 0.17f) * s), kSteel,
                         Vec3(0.0f, 0.28f + 0.18f * s, 0.1f), Vec3(20, 0, 0))
                       .transform();
  // The fins are children of the cylinder, so they share its forward lean. They sit at -0.05, 0
  // and 0.05 times the engine size, inside the cylinder's half height of 0.1 times that size.
  for (int i = 0; i < 3; ++i)
    Shape(e, cyl, MeshBuilder::Box(Vec3(0.21f, 0.015f, 0.2f) * s), kAlloy,
          Vec3(0.0f, (-0.05f + 0.05f * float(i)) * s, 0.0f));
  Shape(e, m, MeshBuilder::Cylinder(0.07f * s, 0.04f), kAlloy, Vec3(-0.13f * s, 0.26f, 0.02f),
        Vec3(0, 0, 90));
  // This plate is not scaled. At engine size 1 the case ends at 0.28 - 0.12 = 0.16 m, just above
  // the plate's top at 0.155 m.
  Shape(e, m, MeshBuilder::Box(Vec3(0.26f, 0.03f, 0.16f)), t.body, Vec3(0.0f, 0.14f, 0.02f));
}

// Each style starts at the steering head and carries its rear rails back to z -0.66, under the
// seat. The points are fixed, so a longer wheelbase does not stretch the frame.
void DrawFrame(moto::Engine& e, Transform& m, const BikeTuning& t) {
  const Vec3 head(0.0f, 0.76f, 0.46f);
  switch (t.model.frame) {
    case kCradleFrame:  // steel tubes round the engine: one backbone, one down tube that splits under the
                        // engine
      Tube(e, m, {head, {0.0f, 0.68f, 0.1f}, {0.0f, 0.6f, -0.22f}}, 0.028f, kSteel);
      Tube(e, m, {head + Vec3(0.0f, -0.06f, 0.0f), {0.0f, 0.34f, 0.3f}, {0.0f, 0.15f, 0.2f}}, 0.026f, kSteel);
      // Here side is the signed distance from the middle, not just a sign. The first point uses
      // 0.3 of it, about 0.026 m, so both tubes begin close to the lower end of the single down
      // tube.
      for (float side : {-0.085f, 0.085f}) {
        Tube(e, m,
             {{side * 0.3f, 0.15f, 0.2f},
              {side, 0.11f, 0.14f},
              {side, 0.11f, -0.16f},
              {side, 0.3f, -0.22f},
              {side, 0.6f, -0.22f}},
             0.02f, kSteel);
        Tube(e, m, {{side, 0.34f, -0.22f}, {side, 0.5f, -0.5f}, {side, 0.62f, -0.66f}}, 0.016f, kSteel);
      }
      break;
    case kPerimeterFrame:  // broad alloy spars from the steering head round the tank to the swingarm pivot
      // At the head the spars are only 0.4 x 0.11 = 0.044 m from the middle, and they spread to
      // the full 0.11 m by the second point to pass round the tank.
      for (float side : {-0.11f, 0.11f}) {
        Beam(e, m,
             {head + Vec3(side * 0.4f, 0.0f, 0.0f),
              {side, 0.66f, 0.24f},
              {side, 0.56f, -0.06f},
              {side, 0.32f, -0.2f}},
             0.12f, 0.035f, kAlloy);
        Tube(e, m, {{side, 0.5f, -0.12f}, {side, 0.58f, -0.5f}, {side, 0.64f, -0.66f}}, 0.018f, kAlloy);
      }
      Beam(e, m, {head + Vec3(0.0f, -0.08f, 0.0f), {0.0f, 0.34f, 0.32f}}, 0.07f, 0.05f, kAlloy);
      break;
    default: {  // a trellis of thin tubes, top and bottom rails tied by diagonals
      const Color c{0.62f, 0.14f, 0.08f, 1.0f};
      for (float side : {-0.1f, 0.1f}) {
        const Vec3 top0 = head + Vec3(side * 0.5f, 0.0f, 0.0f), top1(side, 0.6f, -0.24f);
        const Vec3 low0(side * 0.8f, 0.38f, 0.38f), low1(side, 0.3f, -0.22f);
        Tube(e, m, {top0, top1}, 0.016f, c);
        Tube(e, m, {low0, low1}, 0.016f, c);
        for (int i = 0; i < 4; ++i) {
          // Odd steps swap the two ends, so the four diagonals join into one zigzag: top rail at
          // 0, lower at 0.25, top at 0.5, lower at 0.75, top at 1. Without the swap they would be
          // separate slanted struts.
          const float a = float(i) / 4.0f, b = float(i + 1) / 4.0f;
          Tube(e, m, {Lerp(top0, top1, i % 2 ? b : a), Lerp(low0, low1, i % 2 ? a : b)}, 0.012f, c);
        }
        Tube(e, m, {top1, {side, 0.5f, -0.5f}, {side, 0.62f, -0.66f}}, 0.014f, c);
      }
      break;
    }
  }
}

void DrawExhaust(moto::Engine& e, Transform& m, const BikeTuning& t) {
  const float s = t.model.engineSize;
  // The pipe starts higher on a larger engine: 0.5 m at size 1 and 0.54 m at 1.2. The later points
  // of each pipe are fixed.
  const Vec3 port(0.0f, 0.3f + 0.2f * s, 0.2f);
  // The x of the given position is a distance from the middle, and side puts it on the right (1)
  // or the left (-1).
  const auto silencer = [&](float side, const Vec3& at, float pitch) {
    Shape(e, m, MeshBuilder::Cylinder(0.05f, 0.38f), kPipe, Vec3(side * at.x, at.y, at.z), Vec3(pitch, 0, 0));
    Shape(e, m, MeshBuilder::Cylinder(0.035f, 0.04f), kRubber,
          Vec3(side * at.x, at.y, at.z) +
              Vec3(0.0f, 0.19f * std::cos(pitch * 0.01745f), -0.19f * std::sin(pitch * 0.01745f)),
          Vec3(pitch, 0, 0));
  };
  switch (t.model.exhaust) {
    case kLowExhaust:  // down in front of the engine, under it and out low at the back
      Tube(e, m,
           {port, {0.06f, 0.32f, 0.3f}, {0.11f, 0.12f, 0.2f}, {0.13f, 0.1f, -0.1f}, {0.15f, 0.2f, -0.28f}},
           0.026f, kPipe);
      silencer(1.0f, {0.16f, 0.26f, -0.46f}, 80.0f);
      break;
    case kHighExhaust:  // up along the frame under the seat
      Tube(e, m, {port, {0.08f, 0.5f, 0.28f}, {0.14f, 0.44f, 0.05f}, {0.16f, 0.47f, -0.2f}}, 0.026f, kPipe);
      silencer(1.0f, {0.16f, 0.54f, -0.42f}, 72.0f);
      break;
    default:  // one up each side
      // The same course as the high pipe, mirrored, in thinner tube and starting 0.03 m to either
      // side of the port.
      for (float side : {-1.0f, 1.0f}) {
        Tube(e, m,
             {port + Vec3(side * 0.03f, 0.0f, 0.0f),
              {side * 0.08f, 0.5f, 0.28f},
              {side * 0.14f, 0.44f, 0.05f},
              {side * 0.16f, 0.47f, -0.2f}},
             0.022f, kPipe);
        silencer(side, {0.16f, 0.54f, -0.42f}, 72.0f);
      }
      break;
  }
}

}  // namespace

// The number plates are left to DrawBikePlates, because the front one hangs on the fork and not on
// this body.
void DrawBikeBody(moto::Engine& e, Transform& motor, const BikeTuning& t) {
  const float h = t.wheelbase * 0.5f;
  DrawTank(e, motor, t);
  // The rear fender follows the wheelbase, its centre 0.1 m ahead of the rear axle: z -0.625 for
  // the default 1.45 m.
  Shape(e, motor, MeshBuilder::Box(Vec3(0.18f, 0.04f, 0.5f)), t.body, Vec3(0.0f, 0.62f, -h + 0.1f),
        Vec3(-12, 0, 0));
  DrawEngine(e, motor, t);
  DrawFrame(e, motor, t);
  DrawExhaust(e, motor, t);
}

// The drawn radius comes from the model entry and not from wheelRadius, which sizes the wheel
// collider, so changing one leaves the other as it was.
void DrawBikeWheel(moto::Engine& e, Transform& wheel, const BikeTuning& t, bool front) {
  TyreSettings tyre;
  tyre.radius = front ? t.model.frontWheel : t.model.rearWheel;
  tyre.rimRadius = tyre.radius * 0.7f;
  tyre.width = front ? 0.09f : 0.12f;
  AddMeshRenderer(wheel.gameObject(), MeshBuilder::Tyre(tyre), Material::Colored(kRubber));
  Shape(e, wheel, MeshBuilder::Cylinder(tyre.rimRadius, 0.03f), kAlloy, Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));
  // Slightly smaller and 4 mm thicker than the alloy disc, it stands 2 mm proud on each face and
  // leaves the outer tenth of the alloy showing as a rim.
  Shape(e, wheel, MeshBuilder::Cylinder(tyre.rimRadius * 0.9f, 0.034f), kSteel, Vec3(0.0f),
        Vec3(0.0f, 0.0f, 90.0f));
  Shape(e, wheel, MeshBuilder::Cylinder(0.05f, 0.14f), kAlloy, Vec3(0.0f), Vec3(0.0f, 0.0f, 90.0f));
  const float disc = front ? 0.13f : 0.1f;
  // The brake disc is on the left of the front wheel and on the right of the rear one, at 0.065 m
  // just inside the hub's half length of 0.07 m.
  Shape(e, wheel, MeshBuilder::Cylinder(disc, 0.008f), kChrome, Vec3(front ? -0.065f : 0.065f, 0.0f, 0.0f),
        Vec3(0.0f, 0.0f, 90.0f));
}

// What is hung on fork only steers; what is hung on lower also follows the suspension, so a new
// piece must go to the right one. The clamps step back by 0.36 per metre of height, about the
// tangent of 20 degrees, to stay in line with the tubes.
void DrawBikeFork(moto::Engine& e, Transform& fork, Transform& lower, const BikeTuning& t) {
  // Clamps, the bar and its grips.
  for (float y : {0.8f, 0.95f})
    Shape(e, fork, MeshBuilder::Box(Vec3(0.26f, 0.04f, 0.08f)), kAlloy,
          Vec3(0.0f, y, -0.24f - (y - 0.8f) * 0.36f), Vec3(-20, 0, 0));
  // The bar ends 0.36 m from the middle, and the thicker grips, centred at 0.32 m, cover those
  // ends by reaching to 0.37 m.
  Shape(e, fork, MeshBuilder::Cylinder(0.014f, 0.72f), kSteel, Vec3(0.0f, 1.02f, -0.24f), Vec3(0, 0, 90));
  for (float side : {-0.32f, 0.32f})
    Shape(e, fork, MeshBuilder::Cylinder(0.022f, 0.1f), kRubber, Vec3(side, 1.02f, -0.24f), Vec3(0, 0, 90));
  // The tubes lean back 20 degrees from the axle. Upside-down forks carry
  // the thick tubes on top and the thin ones at the axle.
  const bool usd = t.model.fork == kUpsideDownFork;
  for (float side : {-0.09f, 0.09f}) {
    Shape(e, fork, MeshBuilder::Cylinder(usd ? 0.04f : 0.026f, 0.52f), usd ? kGold : kChrome,
          Vec3(side, 0.7f, -0.13f), Vec3(-20, 0, 0));
    Shape(e, lower, MeshBuilder::Cylinder(usd ? 0.026f : 0.036f, 0.42f), usd ? kChrome : kSteel,
          Vec3(side, 0.2f, 0.0f), Vec3(-20, 0, 0));
    Shape(e, lower, MeshBuilder::Box(Vec3(0.04f, 0.08f, 0.06f)), kSteel, Vec3(side, 0.0f, 0.0f));
  }
  // The fender hangs on the upper half and keeps its height when the suspension works. With the
  // wheel level with the fork's origin, 0.08 m stays free between the tyre and its underside.
  Shape(e, fork, MeshBuilder::Box(Vec3(0.16f, 0.04f, 0.45f)), t.body,
        Vec3(0.0f, t.model.frontWheel + 0.1f, 0.0f));
}

// The arm's origin is the pivot and the beams run back from it along -z, so turning this transform
// swings the rear end.
void DrawBikeSwingarm(moto::Engine& e, Transform& arm, const BikeTuning& t, float length) {
  const Color c = t.model.frame == kPerimeterFrame ? kAlloy : t.trim;
  for (float side : {-0.08f, 0.08f})
    Shape(e, arm, MeshBuilder::Box(Vec3(0.035f, 0.07f, length)), c, Vec3(side, 0.0f, -length * 0.5f));
  Shape(e, arm, MeshBuilder::Box(Vec3(0.2f, 0.06f, 0.08f)), c, Vec3(0.0f, 0.0f, -0.05f));
}

}  // namespace moto
