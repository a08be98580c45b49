// The bike's object tree, physics set-up and model.
#include "bike/BikeBuilder.h"

#include "bike/AiMotorv3.h"
#include "bike/BikeModel.h"
#include "common/ObjectNames.h"
#include "platform/physics/BoxCollider.h"

namespace moto {

namespace {

// Hangs a new object under the parent and places it in the parent's local axes, so a part given a
// position here moves and turns with the bike.
GameObject& Part(moto::Engine& e, const char* name, Transform& parent, const Vec3& at) {
  GameObject& o = e.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  return o;
}

// The collider sits 0.1 m above the axle line, while the wheel models start level with it at y 0.
// The same settings serve both wheels; only name and z differ.
WheelCollider& Wheel(moto::Engine& e, GameObject& root, const char* name, float z, const BikeTuning& t) {
  GameObject& w = Part(e, name, root.transform(), Vec3(0.0f, 0.1f, z));
  WheelCollider& wc = w.AddComponent<WheelCollider>();
  wc.radius = t.wheelRadius;
  wc.mass = t.wheelMass;
  wc.suspensionDistance = t.suspensionDistance;
  wc.suspensionSpring = {t.spring, t.damper, 0.5f};
  // With the default radius 0.33 and tyreForceAboveCoM -0.1 this gives -0.49 - 0.1 = -0.59. A
  // change of wheel radius shifts the value by the same amount.
  wc.forceAppPointDistance = -(0.82f - t.wheelRadius) + t.tyreForceAboveCoM;
  const TyreGrip& g = t.grip;
  wc.forwardFriction = {g.extremumSlip, g.forwardExtremum, g.asymptoteSlip, g.asymptoteValue,
                        g.forwardStiffness};
  wc.sidewaysFriction = {g.extremumSlip, g.sidewaysExtremum, g.asymptoteSlip, g.asymptoteValue,
                         g.sidewaysStiffness};
  return wc;
}

GameObject& WheelModel(moto::Engine& e, Transform& root, const char* name, float z, const BikeTuning& t) {
  GameObject& m = Part(e, name, root, Vec3(0.0f, 0.0f, z));
  DrawBikeWheel(e, m.transform(), t, z > 0.0f);
  return m;
}

// The lower half is a child of the fork, so steering turns both, while the suspension can move the
// lower half alone.
void ForkModel(moto::Engine& e, GameObject& root, MBike& b, const BikeTuning& t) {
  const float z = t.wheelbase * 0.5f;
  GameObject& fork = Part(e, objectnames::kSteeringWheel, root.transform(), Vec3(0.0f, 0.0f, z));
  GameObject& lower = Part(e, "suspensionFront_down", fork.transform(), Vec3(0.0f));
  DrawBikeFork(e, fork.transform(), lower.transform(), t);
  b.steeringWheel = &fork.transform();
  b.suspensionFront_down = &lower.transform();
}

void CameraPoints(moto::Engine& e, Transform& root) {
  Part(e, objectnames::kCampoint0, root, Vec3(0.0f, 1.35f, -0.1f));
  Part(e, objectnames::kLookAt0, root, Vec3(0.0f, 1.2f, 3.0f));
  Part(e, objectnames::kCampoint1, root, Vec3(0.0f, 1.0f, 0.0f));
  Part(e, objectnames::kLookAt1, root, Vec3(0.0f, 0.85f, 1.5f));
}

}  // namespace

BuiltBike BuildBike(moto::Engine& e, const BikeTuning& t, const std::string& name, const Vec3& groundPoint,
                    const Quat& rotation, bool ai, Transform* pathGroup) {
  // Held until the function returns, so fields filled in after their AddComponent call, such as
  // b.ai or tracker.pathGroup, are set while the batch is still open.
  auto batch = e.DeferAwake();
  GameObject& root = e.CreateObject(name);
  // The lift is turned by the rotation, so on a slope it runs along the bike's own up axis. With
  // the default radius it is 0.33 + 0.02 = 0.35 m.
  root.transform().SetPositionAndRotation(groundPoint + rotation * Vec3(0.0f, t.wheelRadius + 0.02f, 0.0f),
                                          rotation);
  BoxCollider& frame = root.AddComponent<BoxCollider>();
  // Between the wheels and down to 0.15 m below the axles: a landing that
  // bottoms the suspension out rests on the frame before the wheels' probes
  // could start below the ground.
  frame.size = Vec3(0.3f, 0.75f, 1.0f);
  // The box reaches from 0.225 - 0.375 = -0.15 to 0.6 m, so a change of its height needs a new
  // centre to keep the underside in place.
  frame.center = Vec3(0.0f, 0.225f, 0.0f);
  MBike& b = root.AddComponent<MBike>();
  b.ai = ai;
  // The cast copies the BikeHandling slice alone, leaving ai and the part pointers untouched.
  // Mass, wheels and suspension reach the bike through the colliders and the rigid body instead.
  static_cast<BikeHandling&>(b) = t;  // the bike's own tuning fields, all at once
  const float half = t.wheelbase * 0.5f;
  b.coll_frontWheel = &Wheel(e, root, "frontWheelCollider", half, t);
  b.coll_rearWheel = &Wheel(e, root, "rearWheelCollider", -half, t);
  b.CoM = &Part(e, "CoM", root.transform(), Vec3(0.0f, -0.75f, t.comZ)).transform();
  GameObject& motor = Part(e, "Motor", root.transform(), Vec3(0.0f));
  DrawBikeBody(e, motor.transform(), t);
  b.Motor = &motor;
  b.meshFrontWheel = &WheelModel(e, root.transform(), "frontWheel", half, t);
  b.meshRearWheel = &WheelModel(e, root.transform(), "rearWheel", -half, t);
  // The pivot is 0.18 m above the axle line and 0.05 m behind the middle. From there to the
  // default rear axle is about 0.70 m, close to the drawn length of 0.725 m.
  GameObject& arm = Part(e, "rearPendulumn", root.transform(), Vec3(0.0f, 0.18f, -0.05f));
  DrawBikeSwingarm(e, arm.transform(), t, half);
  b.rearPendulumn = &arm.transform();
  ForkModel(e, root, b, t);
  // Must come after ForkModel, which sets the steeringWheel pointer dereferenced here.
  DrawBikePlates(e, motor.transform(), *b.steeringWheel, t);
  CameraPoints(e, root.transform());
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetMass(t.mass);
  rb.SetInertiaTensor(t.inertia);
  AiMotorv3& tracker = root.AddComponent<AiMotorv3>();
  tracker.pathGroup = pathGroup;
  return {&root, &b};
}

}  // namespace moto
