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
  RaycastHit hit;
};

struct WheelCollider::TyreForce {
  float forward = 0.0f;   // N along Contact::forward
  float sideways = 0.0f;  // N along Contact::right
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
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

void WheelCollider::Step(float dt) {
  Rigidbody* body = attachedRigidbody();
  Contact c;
  grounded_ = body && body->built() && Probe(*body, c);
  if (grounded_) {
    hit_.point = c.point;
    hit_.normal = c.normal;
    hit_.forwardDir = c.forward;
    hit_.sidewaysDir = c.right;
    hit_.collider = c.hit.collider;
  }
  // A kinematic body is moved, not pushed: its wheels only look and spin.
  if (!grounded_ || body->isKinematic()) {
    hit_.force = hit_.forwardSlip = hit_.sidewaysSlip = 0.0f;
    SpinFree(dt);
    return;
  }
  const float load = SuspensionForce(c, dt);
  const TyreForce f = SolveTyre(c, load, dt);
  body->AddForceAtPosition(c.up * load, c.point);
  const Vec3 tyre = c.forward * f.forward + c.right * f.sideways;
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
  c.up = t.up();
  c.centre = t.TransformPoint(center);
  const float length = suspensionDistance + radius;
  if (!world_->CastForBody(c.centre, -c.up, length, &body, gameObject().layer(), &c.hit)) return false;
  hitDistance_ = c.hit.distance;
  c.point = c.hit.point;
  c.normal = c.hit.normal;
  c.compression = std::clamp(length - c.hit.distance, 0.0f, suspensionDistance);
  c.ground = c.hit.rigidbody.get();
  c.velocity = body.GetPointVelocity(c.point) - (c.ground ? c.ground->GetPointVelocity(c.point) : Vec3(0.0f));
  const Vec3 steered = glm::angleAxis(steerAngle * kDeg2Rad, c.up) * t.forward();
  Vec3 along = steered - c.normal * glm::dot(steered, c.normal);
  if (glm::dot(along, along) < 1e-8f) along = glm::cross(t.right(), c.normal);
  c.forward = glm::normalize(along);
  c.right = glm::normalize(glm::cross(c.normal, c.forward));
  return true;
}

// spring * (x - target) + damper * dx/dt along the suspension axis, never
// pulling. The damper never does more than stop the compression speed within
// the step; at full compression a bump stop takes the rest of it.
float WheelCollider::SuspensionForce(const Contact& c, float dt) const {
  const Rigidbody& body = *body_;
  const float xdot = -glm::dot(c.velocity, c.up);  // compression speed, m/s
  const float sprung = std::max(body.EffectiveMassAt(c.point, c.up) /
                                    static_cast<float>(std::max(world_->WheelCount(body), 1)), 1e-3f);
  const float stopping = sprung * std::fabs(xdot) / dt;
  float damper = suspensionSpring.damper * xdot;
  damper = std::clamp(damper, -stopping, stopping);
  float force = suspensionSpring.spring * (c.compression - suspensionSpring.targetPosition * suspensionDistance) + damper;
  if (c.compression >= suspensionDistance && xdot > 0.0f) force += stopping;
  return std::max(force, 0.0f);
}

// Sub-stepped, linearly implicit slip solve. Forward: the slip velocity
// u = omega r - v obeys du/dt = r T / I - F(u) (r^2 / I + 1 / m); sideways:
// dv/dt = F(v) / m, with m the body's effective mass at the contact shared
// among its wheels. Each sub-step uses F(u + du) ~ F(u) + F'(u) du.
WheelCollider::TyreForce WheelCollider::SolveTyre(const Contact& c, float load, float dt) {
  const Rigidbody& body = *body_;
  const float wheels = static_cast<float>(std::max(world_->WheelCount(body), 1));
  const float mF = std::max(body.EffectiveMassAt(c.point, c.forward) / wheels, 1e-3f);
  const float mS = std::max(body.EffectiveMassAt(c.point, c.right) / wheels, 1e-3f);
  const float I = SpinInertia();
  const float r = radius;
  const float kF = std::max(forwardFriction.stiffness, 0.0f) * load;
  const float kS = std::max(sidewaysFriction.stiffness, 0.0f) * load;
  const float maxF = forwardFriction.Peak() * kF, maxS = sidewaysFriction.Peak() * kS;
  const float h = dt / kSubSteps;
  float vf = glm::dot(c.velocity, c.forward);
  float vs = glm::dot(c.velocity, c.right);
  TyreForce sum;
  for (int k = 0; k < kSubSteps; ++k) {
    const float denom = std::max(std::fabs(vf), kSlipSpeedFloor);
    const float drive = motorTorque - wheelDampingRate * omega_;
    // Forward.
    const float sF = (omega_ * r - vf) / denom;
    const float fx = forwardFriction.Evaluate(sF) * kF;
    const float jx = std::max(forwardFriction.Slope(sF), 0.0f) * kF / denom;
    const float invU = r * r / I + 1.0f / mF;
    const float du = h * (r * drive / I - invU * fx) / (1.0f + h * invU * jx);
    float Fx = fx + jx * du;
    // Sideways.
    const float sS = vs / denom;
    const float fy = -sidewaysFriction.Evaluate(sS) * kS;
    const float jy = std::max(sidewaysFriction.Slope(sS), 0.0f) * kS / denom;
    const float dvs = h * fy / mS / (1.0f + h * jy / mS);
    float Fy = fy - jy * dvs;
    // One friction ellipse for both.
    const float a = maxF > 1e-6f ? Fx / maxF : 0.0f;
    const float b = maxS > 1e-6f ? Fy / maxS : 0.0f;
    if (maxF <= 1e-6f) Fx = 0.0f;
    if (maxS <= 1e-6f) Fy = 0.0f;
    const float q = a * a + b * b;
    if (q > 1.0f) {
      const float s = 1.0f / std::sqrt(q);
      Fx *= s;
      Fy *= s;
    }
    omega_ = std::clamp(omega_ + h * (drive - Fx * r) / I, -kMaxSpin, kMaxSpin);
    ApplyBrake(h, I);
    vf += Fx * h / mF;
    vs += Fy * h / mS;
    sum.forward += Fx;
    sum.sideways += Fy;
    sum.forwardSlip = sF;
    sum.sidewaysSlip = sS;
  }
  sum.forward /= kSubSteps;
  sum.sideways /= kSubSteps;
  return sum;
}

// Brake torque takes the spin towards zero and holds it there; it never
// turns the wheel backwards.
void WheelCollider::ApplyBrake(float h, float inertia) {
  const float stop = std::max(brakeTorque, 0.0f) * h / inertia;
  omega_ = std::fabs(omega_) <= stop ? 0.0f : omega_ - Sign(omega_) * stop;
}

void WheelCollider::SpinFree(float dt) {
  const float I = SpinInertia();
  const float h = dt / kSubSteps;
  for (int k = 0; k < kSubSteps; ++k) {
    omega_ = std::clamp(omega_ + h * (motorTorque - wheelDampingRate * omega_) / I, -kMaxSpin, kMaxSpin);
    ApplyBrake(h, I);
  }
  spinAngle_ = std::fmod(spinAngle_ + omega_ * dt, 2.0f * kPi);
}

}  // namespace moto
