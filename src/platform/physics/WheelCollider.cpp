// The wheel's step: probe, suspension, tyre forces with the wheel's spin.
//
// Stability at the 50 Hz step: the tyre force is stiff against the light
// wheel (and against the share of the body it pushes), so the slip is solved
// in sub-steps, each one linearly implicit (backward Euler on the slip
// velocity), and the forward and sideways forces share one friction ellipse.
// That holds for friction stiffness from 0.001 to 4 and for jumps between them.
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace moto {

namespace {
constexpr int kSubSteps = 10;
// Ground speeds below this count as this for slip ratios (m/s): the slip
// stays finite at standstill, where the implicit solve acts as a damper.
constexpr float kSlipSpeedFloor = 1.0f;
// A spin the wheel never passes (rad/s, about 19,000 rpm at most): keeps a
// wheel spinning in the air with full torque finite.
constexpr float kMaxSpin = 2000.0f;
// What a tyre sliding sideways keeps of its peak grip.
constexpr float kSlideShare = 0.7f;

float Sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }
}  // namespace

struct WheelCollider::Contact {
  Vec3 centre{0.0f};   // cast origin
  Vec3 up{0.0f};       // suspension axis
  Vec3 forward{0.0f};  // steered forward along the ground
  Vec3 right{0.0f};
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 velocity{0.0f};  // of the body at the contact, relative to the ground
  float compression = 0.0f;
  Rigidbody* ground = nullptr;
  const GroundMaterial* material = nullptr;  // of the collider hit, at the point
  RaycastHit hit;
};

struct WheelCollider::TyreForce {
  float forward = 0.0f;   // N along Contact::forward
  float sideways = 0.0f;  // N along Contact::right
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
};

// What one sub-step of the slip solve needs.
struct WheelCollider::SlipSolve {
  float mF, mS;   // body mass felt at the contact along forward / right, per wheel, kg
  float mSide;    // the whole body's mass felt across the wheel where its force acts, kg
  float inertia;  // of the spin, kg m^2
  float kF, kS;   // stiffness * load, N
  float maxF, maxS;
  float h;          // sub-step, s
  float invU;       // r^2 / I + 1 / mF: how the forward force moves the slip velocity
  float hInvU;      // h * invU
  float brakeStop;  // spin the brake takes away in a sub-step, rad/s
};

// What a grounded wheel carries through the step, from its probe to its forces.
struct WheelCollider::Solve {
  Contact c;
  float load = 0.0f;  // suspension force, N
  SlipSolve s{};
  float vf = 0.0f;    // forward speed of the body's share at the contact, moved by the sub-steps
  float side = 0.0f;  // sideways force, N, the same in every sub-step
  TyreForce sum;      // the forces averaged over the step
};

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  if (world_) world_->Remove(*this);
}

void WheelCollider::OnEnable() {
  world_ = &PhysicsWorld::Of(engine());
  world_->Add(*this);
  body_ = nullptr;
}

void WheelCollider::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
  grounded_ = false;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
  if (!body_) body_ = GetComponentInParent<Rigidbody>();
  return body_.get();
}

float WheelCollider::rpm() const { return omega_ * 60.0f / (2.0f * kPi); }

float WheelCollider::SpinInertia() const { return std::max(0.5f * mass * radius * radius, 1e-4f); }

float WheelCollider::sprungMass() const {
  const Rigidbody* b = attachedRigidbody();
  if (!b || !world_) return 0.0f;
  return b->mass() / static_cast<float>(std::max(world_->WheelCount(*b), 1));
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Transform& t = transform();
  const Vec3 up = t.up();
  const float drop = grounded_ ? std::max(hitDistance_ - radius, 0.0f) : suspensionDistance;
  position = t.TransformPoint(center) - up * drop;
  rotation = t.rotation() * glm::angleAxis(steerAngle * kDeg2Rad, kUp) * glm::angleAxis(spinAngle_, kRight);
}

// --- the step ---------------------------------------------------------------------

// The slip solve of a wheel is a chain of dependent divisions through its
// sub-steps. The wheels' chains are independent of each other, so the
// world's wheels take their sub-steps side by side, where the processor
// overlaps them; each wheel still does exactly the arithmetic it would do
// alone, and the forces reach the bodies in the wheels' order.
void WheelCollider::StepAll(const std::vector<WheelCollider*>& wheels, std::vector<WheelCollider*>& solving,
                            float dt) {
  solving.clear();
  for (WheelCollider* w : wheels)
    if (w->BeginStep(dt)) solving.push_back(w);
  for (int k = 0; k < kSubSteps; ++k)
    for (WheelCollider* w : solving) w->SubStep(*w->solve_);
  for (WheelCollider* w : solving) w->FinishStep(dt);
}

bool WheelCollider::BeginStep(float dt) {
  if (!solve_) solve_ = std::make_unique<Solve>();
  Contact& c = solve_->c;
  c = Contact{};
  Rigidbody* body = attachedRigidbody();
  grounded_ = body && body->built() && Probe(*body, c);
  if (grounded_) {
    hit_.point = c.point;
    hit_.normal = c.normal;
    hit_.forwardDir = c.forward;
    hit_.sidewaysDir = c.right;
    hit_.collider = c.hit.collider;
    hit_.material = *c.material;
  }
  // A kinematic body is moved, not pushed: its wheels only look and spin.
  if (!grounded_ || body->isKinematic()) {
    hit_.force = hit_.forwardSlip = hit_.sidewaysSlip = 0.0f;
    SpinFree(dt);
    return false;
  }
  solve_->load = SuspensionForce(c, dt);
  BeginTyre(*solve_, dt);
  return true;
}

void WheelCollider::FinishStep(float dt) {
  const Solve& w = *solve_;
  const Contact& c = w.c;
  const float load = w.load;
  const TyreForce& f = w.sum;
  Rigidbody* body = body_.get();
  body->AddForceAtPosition(c.normal * load, c.point);
  const float rolling = RollingResistance(c, load, f.forward, w.s.mF, dt);
  const Vec3 tyre = c.forward * (f.forward + rolling) + c.right * f.sideways;
  const Vec3 at = c.point + c.up * forceAppPointDistance;
  body->AddForceAtPosition(tyre, at);
  if (c.ground && !c.ground->isKinematic()) c.ground->AddForceAtPosition(-(c.up * load + tyre), c.point);
  hit_.force = load;
  hit_.forwardSlip = f.forwardSlip;
  hit_.sidewaysSlip = f.sidewaysSlip;
  spinAngle_ = std::fmod(spinAngle_ + omega_ * dt, 2.0f * kPi);
}

bool WheelCollider::Probe(Rigidbody& body, Contact& c) {
  const Transform& t = transform();
  const Quat rotation = t.rotation();
  c.up = rotation * kUp;
  c.centre = t.TransformPoint(center);
  const float length = suspensionDistance + radius;
  if (!world_->CastForBody(c.centre, -c.up, length, &body, gameObject().layer(), &c.hit)) return false;
  hitDistance_ = c.hit.distance;
  c.point = c.hit.point;
  c.normal = c.hit.normal;
  c.compression = std::clamp(length - c.hit.distance, 0.0f, suspensionDistance);
  c.ground = c.hit.rigidbody.get();
  static const GroundMaterial kPlain;
  const Collider* collider = c.hit.collider.get();
  c.material = collider ? &collider->MaterialAt(c.point) : &kPlain;
  c.velocity = body.GetPointVelocity(c.point) - (c.ground ? c.ground->GetPointVelocity(c.point) : Vec3(0.0f));
  const Vec3 steered = glm::angleAxis(steerAngle * kDeg2Rad, c.up) * (rotation * kForward);
  Vec3 along = steered - c.normal * glm::dot(steered, c.normal);
  if (glm::dot(along, along) < 1e-8f) along = glm::cross(rotation * kRight, c.normal);
  c.forward = glm::normalize(along);
  c.right = glm::normalize(glm::cross(c.normal, c.forward));
  return true;
}

// spring * (x - target) + damper * dx/dt along the suspension axis, never
// pulling. The damper never does more than stop the compression speed within
// the step; at full compression a bump stop takes the rest of it.
float WheelCollider::SuspensionForce(const Contact& c, float dt) const {
  const Rigidbody& body = *body_;
  // Compression speed, m/s: how fast the distance along the suspension axis
  // to the ground's plane shrinks. Not the body's speed along that axis: a
  // bike pitched a few degrees nose-down at 120 km/h has 1.6 m/s of it with
  // the suspension standing still, and the damper read that as the wheel
  // dropping away, let the bike sink onto its frame and kept it there, nose
  // low with the rear spinning, until the throttle was released.
  const float cosAxis = std::max(glm::dot(c.up, c.normal), 0.2f);
  const float xdot = -glm::dot(c.velocity, c.normal) / cosAxis;
  const float sprung = std::max(
      body.EffectiveMassAt(c.point, c.up) / static_cast<float>(std::max(world_->WheelCount(body), 1)), 1e-3f);
  const float stopping = sprung * std::fabs(xdot) / dt;
  float damper = suspensionSpring.damper * xdot;
  damper = std::clamp(damper, -stopping, stopping);
  float force =
      suspensionSpring.spring * (c.compression - suspensionSpring.targetPosition * suspensionDistance) +
      damper;
  if (c.compression >= suspensionDistance && xdot > 0.0f) force += stopping;
  return std::max(force, 0.0f);
}

namespace {
// One friction ellipse for both directions: a wheel using its forward grip
// (spinning, braking) has less left for cornering.
void LimitToEllipse(float& fx, float& fy, float maxF, float maxS) {
  const float a = maxF > 1e-6f ? fx / maxF : 0.0f;
  const float b = maxS > 1e-6f ? fy / maxS : 0.0f;
  if (maxF <= 1e-6f) fx = 0.0f;
  if (maxS <= 1e-6f) fy = 0.0f;
  const float q = a * a + b * b;
  if (q > 1.0f) {
    const float k = 1.0f / std::sqrt(q);
    fx *= k;
    fy *= k;
  }
}
}  // namespace

// Forward: the slip velocity u = omega r - v obeys
//   du/dt = r T / I - F(u) (r^2 / I + 1 / m);
// one backward-Euler step linearised as F(u + du) ~ F(u) + F'(u) du.
inline float WheelCollider::ForwardForce(const SlipSolve& s, float vf, float denom, float drive,
                                         float& slip) const {
  const float r = radius;
  slip = (omega_ * r - vf) / denom;
  float value, slope;
  forwardFriction.EvaluateWithSlope(slip, value, slope);
  const float f = value * s.kF;
  const float j = std::max(slope, 0.0f) * s.kF / denom;
  const float du = s.h * (r * drive / s.inertia - s.invU * f) / (1.0f + s.hInvU * j);
  return f + j * du;
}

// Across the tyre the curve is followed up to its extremum; past it a
// sliding tyre loses grip, easing down to kSlideShare of the extremum at
// twice its slip, whatever the asymptote point says. A tyre whose side force
// kept rising with the slip angle ploughed: the bars at full lock at walking
// pace dragged the bike to a stop instead of sliding the front.
float WheelCollider::SideCoefficient(float slip) const {
  const float s = std::fabs(slip);
  const float xe = std::max(sidewaysFriction.extremumSlip, 1e-4f);
  if (s <= xe) return std::fabs(sidewaysFriction.Evaluate(s));
  const float u = std::min((s - xe) / xe, 1.0f);
  const float ye = sidewaysFriction.extremumValue;
  return ye * (1.0f - (1.0f - kSlideShare) * u * u * (3.0f - 2.0f * u));
}

// Sideways: the curve's force at the slip angle the ground sees this step,
// never more than stops the contact's sideways motion within the step. The
// mass is the whole body's as felt at the point where the force acts, not a
// share of it: a side force at one end of the bike mostly yaws it, and a
// share would have the solve believe the slip gone after a few sub-steps and
// give half the curve's force (the bike then ran wide at full lock).
float WheelCollider::SidewaysForce(const SlipSolve& s, float vs, float denom, float& slip) const {
  slip = vs / denom;
  const float f = SideCoefficient(slip) * s.kS;
  const float stop = s.mSide * std::fabs(vs) / (s.h * kSubSteps);
  return -Sign(slip) * std::min(std::fabs(f), stop);
}

// The slip solve over the step in sub-steps (SubStep); the body's share
// moves with the forces inside it (vf, vs), the wheel spins with motor, tyre
// and brake.
void WheelCollider::BeginTyre(Solve& w, float dt) const {
  const Contact& c = w.c;
  const float load = w.load;
  const Rigidbody& body = *body_;
  const float wheels = static_cast<float>(std::max(world_->WheelCount(body), 1));
  SlipSolve& s = w.s;
  s.mF = std::max(body.EffectiveMassAt(c.point, c.forward) / wheels, 1e-3f);
  s.mS = std::max(body.EffectiveMassAt(c.point, c.right) / wheels, 1e-3f);
  s.mSide = std::max(body.EffectiveMassAt(c.point + c.up * forceAppPointDistance, c.right), 1e-3f);
  s.inertia = SpinInertia();
  // The ground's grip scales the tyre's: grass or sand give a share of the dirt's.
  const float grip = std::clamp(c.material->grip, 0.0f, 2.0f);
  s.kF = std::max(forwardFriction.stiffness, 0.0f) * load * grip;
  s.kS = std::max(sidewaysFriction.stiffness, 0.0f) * load * grip;
  s.maxF = forwardFriction.Peak() * s.kF;
  s.maxS = std::max(sidewaysFriction.extremumValue, 0.0f) * s.kS;
  s.h = dt / kSubSteps;
  s.invU = radius * radius / s.inertia + 1.0f / s.mF;
  s.hInvU = s.h * s.invU;
  s.brakeStop = BrakeStop(s.h, s.inertia);
  w.vf = glm::dot(c.velocity, c.forward);
  const float vs = glm::dot(c.velocity, c.right);
  w.sum = TyreForce{};
  w.side = SidewaysForce(s, vs, std::max(std::fabs(w.vf), kSlipSpeedFloor), w.sum.sidewaysSlip);
}

void WheelCollider::SubStep(Solve& w) {
  const SlipSolve& s = w.s;
  const float denom = std::max(std::fabs(w.vf), kSlipSpeedFloor);
  const float drive = motorTorque - wheelDampingRate * omega_;
  float fx = ForwardForce(s, w.vf, denom, drive, w.sum.forwardSlip);
  float fy = w.side;
  LimitToEllipse(fx, fy, s.maxF, s.maxS);
  omega_ = std::clamp(omega_ + s.h * (drive - fx * radius) / s.inertia, -kMaxSpin, kMaxSpin);
  ApplyBrake(s.brakeStop);
  w.vf += fx * s.h / s.mF;
  w.sum.forward += fx / kSubSteps;
  w.sum.sideways += fy / kSubSteps;
}

// The ground holds back a rolling wheel by its coefficient times the load
// (soft grass and sand far more than packed dirt, and more the faster the
// wheel ploughs through them), against the contact's
// forward motion: never more than stops that motion within the step, so a
// bike standing still is not pushed backwards.
// `m` is the body's mass felt along the contact's forward, per wheel (SlipSolve::mF).
float WheelCollider::RollingResistance(const Contact& c, float load, float forwardForce, float m,
                                       float dt) const {
  const float vf = glm::dot(c.velocity, c.forward) + forwardForce * dt / m;
  const float k =
      std::max(c.material->rollingResistance, 0.0f) + std::max(c.material->sinkage, 0.0f) * std::fabs(vf);
  if (k <= 0.0f) return 0.0f;
  const float stop = std::fabs(vf) * m / dt;
  return -Sign(vf) * std::min(k * load, stop);
}

// Brake torque takes the spin towards zero and holds it there; it never
// turns the wheel backwards.
float WheelCollider::BrakeStop(float h, float inertia) const {
  return std::max(brakeTorque, 0.0f) * h / inertia;
}

void WheelCollider::ApplyBrake(float stop) {
  omega_ = std::fabs(omega_) <= stop ? 0.0f : omega_ - Sign(omega_) * stop;
}

void WheelCollider::SpinFree(float dt) {
  const float I = SpinInertia();
  const float h = dt / kSubSteps;
  const float stop = BrakeStop(h, I);
  for (int k = 0; k < kSubSteps; ++k) {
    omega_ = std::clamp(omega_ + h * (motorTorque - wheelDampingRate * omega_) / I, -kMaxSpin, kMaxSpin);
    ApplyBrake(stop);
  }
  spinAngle_ = std::fmod(spinAngle_ + omega_ * dt, 2.0f * kPi);
}

}  // namespace moto
