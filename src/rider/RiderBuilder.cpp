// The rider's object tree and model.
//
//   1. Body mesh: segments per bone, skinned rigidly
//   2. Helmet with its design and goggles
//   3. Ragdoll
//   4. Seating on a bike: sway body, IK targets, probes, hareket
#include "rider/RiderBuilder.h"

#include <cmath>

#include "bike/MBike.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "rider/RiderPostures.h"
#include "rider/garageAdamAgrlik.h"
#include "rider/hareket.h"
#include "rider/set_inertia.h"

namespace moto {

namespace {

using B = HumanBone;

// --- 1. body mesh -------------------------------------------------------------

// A skinned mesh in the making: each piece follows one bone rigidly.
struct SkinBuilder {
  HumanoidSkeleton skeleton;
  Mat4 meshFromWorld{1.0f};
  Mesh mesh;
  std::vector<Ref<Transform>> bones;

  int BoneSlot(B b) {
    Transform* t = skeleton.bone(b);
    for (std::size_t i = 0; i < bones.size(); ++i)
      if (bones[i].get() == t) return static_cast<int>(i);
    bones.push_back(t);
    mesh.bindposes.push_back(glm::inverse(meshFromWorld * t->localToWorldMatrix()));
    return static_cast<int>(bones.size()) - 1;
  }

  // `piece` placed by `local` in bone b's frame.
  void Add(B b, std::shared_ptr<Mesh> piece, const Color& c, const Mat4& local) {
    MeshBuilder::Paint(*piece, c);
    const int slot = BoneSlot(b);
    const std::size_t first = mesh.vertices.size();
    const Mat4 meshFromBone = glm::inverse(mesh.bindposes[static_cast<std::size_t>(slot)]);
    mesh.Append(*piece, meshFromBone * local);
    BoneWeight w;
    w.boneIndex = {slot, 0, 0, 0};
    w.weight = {1.0f, 0.0f, 0.0f, 0.0f};
    mesh.boneWeights.resize(first, w);
    mesh.boneWeights.resize(mesh.vertices.size(), w);
  }
};

Mat4 At(const Vec3& p, const Quat& q = IdentityQuat()) {
  return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q);
}

// Turns +y onto `dir`.
Quat YTo(const Vec3& dir) {
  const Vec3 d = glm::normalize(dir);
  const float c = glm::dot(kUp, d);
  if (c > 0.9999f) return IdentityQuat();
  if (c < -0.9999f) return glm::angleAxis(kPi, Vec3(1, 0, 0));
  return glm::angleAxis(std::acos(c), glm::normalize(glm::cross(kUp, d)));
}

// A limb from bone `from` to the bone `to`, as a capsule of `radius`.
void Limb(SkinBuilder& s, B from, B to, float radius, const Color& c, float lengthScale = 1.0f) {
  const Vec3 off = s.skeleton.bindPosition(to);
  const float len = glm::length(off) * lengthScale + radius;
  s.Add(from, MeshBuilder::Capsule(radius, std::max(len, 2.0f * radius), 8, 4), c, At(off * 0.5f, YTo(off)));
}

void Body(SkinBuilder& s, const RiderLook& k) {
  const Vec3 chest = s.skeleton.bindPosition(B::Neck);
  s.Add(B::Hips, MeshBuilder::Box(Vec3(0.32f, 0.2f, 0.22f)), k.pants, At(Vec3(0, 0.02f, -0.01f)));
  s.Add(B::Spine, MeshBuilder::Box(Vec3(0.32f, 0.2f, 0.2f)), k.jersey, At(Vec3(0, 0.09f, 0)));
  s.Add(B::Chest, MeshBuilder::Box(Vec3(0.4f, chest.y, 0.24f)), k.jersey, At(Vec3(0, chest.y * 0.5f, 0)));
  // Chest protector plate and the number panel on the back.
  s.Add(B::Chest, MeshBuilder::Box(Vec3(0.3f, chest.y * 0.7f, 0.03f)), k.jerseyTrim,
        At(Vec3(0, chest.y * 0.5f, 0.125f)));
  s.Add(B::Chest, MeshBuilder::Box(Vec3(0.22f, chest.y * 0.5f, 0.02f)), k.jerseyTrim,
        At(Vec3(0, chest.y * 0.55f, -0.125f)));
  s.Add(B::Neck, MeshBuilder::Cylinder(0.06f, 0.1f, 8), k.jerseyTrim, At(Vec3(0, 0.04f, 0)));
  for (bool left : {true, false}) {
    const B shoulder = left ? B::LeftShoulder : B::RightShoulder;
    const B upper = left ? B::LeftUpperArm : B::RightUpperArm;
    const B lower = left ? B::LeftLowerArm : B::RightLowerArm;
    const B hand = left ? B::LeftHand : B::RightHand;
    const B thigh = left ? B::LeftUpperLeg : B::RightUpperLeg;
    const B shin = left ? B::LeftLowerLeg : B::RightLowerLeg;
    const B foot = left ? B::LeftFoot : B::RightFoot;
    const B toes = left ? B::LeftToes : B::RightToes;
    const float side = left ? -1.0f : 1.0f;
    Limb(s, shoulder, upper, 0.075f, k.jersey);
    Limb(s, upper, lower, 0.062f, k.jersey);
    Limb(s, lower, hand, 0.052f, k.jersey);
    // Cuff in the trim colour, then the glove.
    const Vec3 wrist = s.skeleton.bindPosition(hand);
    s.Add(lower, MeshBuilder::Cylinder(0.056f, 0.05f, 8), k.jerseyTrim, At(wrist * 0.9f, YTo(wrist)));
    s.Add(hand, MeshBuilder::Box(Vec3(0.13f, 0.05f, 0.09f)), k.gloves, At(Vec3(side * 0.06f, 0, 0)));
    Limb(s, thigh, shin, 0.085f, k.pants);
    Limb(s, shin, foot, 0.07f, k.pants, 0.6f);
    // Knee-high boots from mid shin down, with a buckle band.
    const Vec3 ankle = s.skeleton.bindPosition(foot);
    s.Add(shin, MeshBuilder::Capsule(0.066f, glm::length(ankle) * 0.6f + 0.06f, 8, 4), k.boots,
          At(ankle * 0.72f, YTo(ankle)));
    s.Add(shin, MeshBuilder::Cylinder(0.07f, 0.03f, 8), k.gloves, At(ankle * 0.6f, YTo(ankle)));
    const Vec3 ball = s.skeleton.bindPosition(toes);
    s.Add(foot, MeshBuilder::Box(Vec3(0.1f, 0.1f, ball.z + 0.08f)), k.boots,
          At(Vec3(0, ball.y * 0.5f, ball.z * 0.5f - 0.02f)));
    s.Add(foot, MeshBuilder::Box(Vec3(0.105f, 0.025f, ball.z + 0.1f)), k.gloves,
          At(Vec3(0, ball.y - 0.04f, ball.z * 0.5f - 0.02f)));
    s.Add(toes, MeshBuilder::Box(Vec3(0.1f, 0.07f, 0.09f)), k.boots, At(Vec3(0, -0.01f, 0.04f)));
    // Pants meet the boot: a knee pad over the knee.
    s.Add(shin, MeshBuilder::Box(Vec3(0.12f, 0.14f, 0.05f)), k.jerseyTrim, At(Vec3(0, -0.05f, 0.08f)));
  }
}

// --- 2. helmet ------------------------------------------------------------------

void Helmet(SkinBuilder& s, const RiderLook& k) {
  const float r = 0.135f;
  const Vec3 c(0, 0.1f, 0.0f);
  const auto box = [&](const Vec3& size, const Color& col, const Vec3& at, const Vec3& euler = Vec3(0)) {
    s.Add(B::Head, MeshBuilder::Box(size), col, At(c + at, Euler(euler)));
  };
  s.Add(B::Head, MeshBuilder::Sphere(r, 14, 9), k.helmet, At(c));
  box(Vec3(0.16f, 0.09f, 0.12f), k.helmet, Vec3(0, -0.08f, 0.1f), Vec3(20, 0, 0));       // chin bar
  box(Vec3(0.2f, 0.02f, 0.14f), k.helmetAccent, Vec3(0, 0.1f, 0.14f), Vec3(-15, 0, 0));  // peak
  box(Vec3(0.25f, 0.035f, 0.2f), Color{0.08f, 0.08f, 0.08f, 1}, Vec3(0, 0.0f, 0.03f));   // goggle strap
  box(Vec3(0.17f, 0.06f, 0.03f), k.goggles, Vec3(0, 0.005f, 0.13f));                     // lens
  box(Vec3(0.19f, 0.075f, 0.02f), Color{0.1f, 0.1f, 0.1f, 1}, Vec3(0, 0.005f, 0.12f));   // goggle frame
  switch (k.design) {
    case HelmetDesign::CentreStripe:
      box(Vec3(0.05f, 0.02f, 0.26f), k.helmetAccent, Vec3(0, r - 0.005f, -0.01f));
      break;
    case HelmetDesign::TwinStripes:
      for (float x : {-0.045f, 0.045f})
        box(Vec3(0.025f, 0.02f, 0.25f), k.helmetAccent, Vec3(x, r - 0.012f, -0.01f));
      break;
    case HelmetDesign::SideBands:
      for (float x : {-1.0f, 1.0f})
        box(Vec3(0.02f, 0.06f, 0.2f), k.helmetAccent, Vec3(x * (r - 0.005f), 0.0f, -0.02f));
      break;
    case HelmetDesign::Crown:
      box(Vec3(0.26f, 0.035f, 0.26f), k.helmetAccent, Vec3(0, 0.07f, -0.005f));
      break;
  }
}

std::shared_ptr<Material> KitMaterial() {
  auto m = Material::Colored(Color{1, 1, 1, 1});
  m->vertexColor = true;
  return m;
}

SkinnedMeshRenderer& Skinned(GameObject& o, SkinBuilder& s, const char* name) {
  s.mesh.name = name;
  SkinnedMeshRenderer& r = o.AddComponent<SkinnedMeshRenderer>();
  r.sharedMesh = std::make_shared<Mesh>(std::move(s.mesh));
  r.bones = s.bones;
  r.material = KitMaterial();  // skinned when first drawn (the GPU bends it), never for a headless ride
  return r;
}

// --- 3. ragdoll -------------------------------------------------------------------

struct RagdollPart {
  B bone;
  B to;  // the capsule runs towards this bone
  float radius;
  float mass;  // kg of a 75 kg rider
};

constexpr RagdollPart kRagdoll[] = {
    {B::Hips, B::Spine, 0.14f, 15},
    {B::Chest, B::Neck, 0.16f, 20},
    {B::Head, B::Head, 0.13f, 6},
    {B::LeftUpperArm, B::LeftLowerArm, 0.06f, 2.5f},
    {B::LeftLowerArm, B::LeftHand, 0.05f, 2},
    {B::RightUpperArm, B::RightLowerArm, 0.06f, 2.5f},
    {B::RightLowerArm, B::RightHand, 0.05f, 2},
    {B::LeftUpperLeg, B::LeftLowerLeg, 0.08f, 8},
    {B::LeftLowerLeg, B::LeftFoot, 0.065f, 4.5f},
    {B::RightUpperLeg, B::RightLowerLeg, 0.08f, 8},
    {B::RightLowerLeg, B::RightFoot, 0.065f, 4.5f},
};

// The nearest ragdoll bone above b.
B RagdollParent(B b) {
  for (B p = HumanBoneParent(b); p != B::Hips; p = HumanBoneParent(p))
    for (const RagdollPart& r : kRagdoll)
      if (r.bone == p) return p;
  return B::Hips;
}

void Ragdoll(const HumanoidSkeleton& sk) {
  for (const RagdollPart& part : kRagdoll) {
    GameObject& o = sk.bone(part.bone)->gameObject();
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(part.mass);
    rb.SetKinematic(true);
    CapsuleCollider& cap = o.AddComponent<CapsuleCollider>();
    cap.radius = part.radius;
    const Vec3 off = part.to == part.bone ? Vec3(0, 0.2f, 0) : sk.bindPosition(part.to);
    const Vec3 a = glm::abs(off);
    cap.direction = a.x > a.y && a.x > a.z ? 0 : (a.y > a.z ? 1 : 2);
    cap.height = std::max(glm::length(off), 2.0f * part.radius + 0.01f);
    cap.center = off * 0.5f;
    cap.SetEnabled(false);
  }
  for (const RagdollPart& part : kRagdoll) {
    if (part.bone == B::Hips) continue;
    GameObject& o = sk.bone(part.bone)->gameObject();
    CharacterJoint& j = o.AddComponent<CharacterJoint>();
    j.connectedBody = sk.bone(RagdollParent(part.bone))->gameObject().GetComponent<Rigidbody>();
    const bool arm = part.bone == B::LeftUpperArm || part.bone == B::RightUpperArm ||
                     part.bone == B::LeftLowerArm || part.bone == B::RightLowerArm;
    j.axis = arm ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    j.swingAxis = arm ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    j.lowTwistLimit.limit = -30.0f;
    j.highTwistLimit.limit = 30.0f;
    j.swing1Limit.limit = arm ? 70.0f : 45.0f;
    j.swing2Limit.limit = arm ? 60.0f : 30.0f;
  }
}

// The rider object, skeleton, body, helmet and ragdoll, seated. The helmet
// is a renderer of its own under "head" where the head view may hide it;
// otherwise it is part of the body's mesh: one draw a pass, not two.
BuiltRider Model(Engine& e, Transform& parent, const RiderLook& look, bool helmetApart = true) {
  GameObject& root = e.CreateObject("Rider", &parent);
  SkinBuilder body;
  body.skeleton = HumanoidSkeleton::Build(e, root.transform());
  body.meshFromWorld = root.transform().worldToLocalMatrix();
  SkinBuilder helmet = body;
  helmet.mesh = Mesh();
  helmet.bones.clear();
  Body(body, look);
  Helmet(helmetApart ? helmet : body, look);
  Skinned(root, body, "rider body");
  GameObject& head = e.CreateObject(objectnames::kHead, &root.transform());
  if (helmetApart) Skinned(head, helmet, "helmet");
  Animator& anim = root.AddComponent<Animator>();
  anim.SetSkeleton(body.skeleton);
  SetUpRiderAnimator(anim);
  Ragdoll(body.skeleton);
  return {&root, nullptr, &anim};
}

// --- 4. seating on a bike -------------------------------------------------------------

Transform& Point(Engine& e, const char* name, Transform& parent, const Vec3& at) {
  GameObject& o = e.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  return o.transform();
}

// The seated pose's wrists and ankles, in the rider's frame, with no IK.
void SeatedEnds(Animator& a, Transform& rider, Vec3 (&ends)[4]) {
  a.Evaluate(0.0f);
  const B bones[4] = {B::LeftHand, B::RightHand, B::LeftFoot, B::RightFoot};
  for (int i = 0; i < 4; ++i) ends[i] = rider.InverseTransformPoint(a.GetBoneTransform(bones[i])->position());
}

}  // namespace

BuiltRider BuildRider(Engine& e, GameObject& bikeRoot, const RiderLook& look) {
  auto batch = e.DeferAwake();
  // The seat top is 0.70 m above the axles; the sway body puts the rider's
  // seat point 0.582 m above and 0.258 m behind this mount, pressed 5 cm
  // into the foam so a foot can reach the ground at a stop.
  Transform& mount = Point(e, "RiderMount", bikeRoot.transform(), Vec3(0.0f, 0.068f, 0.1f));
  GameObject& sway = e.CreateObject("fakeCharPhysJoint", &mount);
  sway.transform().SetLocalPosition(Vec3(0.0f, 0.582f, -0.258f));
  sway.transform().SetLocalEulerAngles(Vec3(25, 0, 0));
  sway.AddComponent<Rigidbody>();
  CharacterJoint& joint = sway.AddComponent<CharacterJoint>();
  joint.connectedBody = bikeRoot.GetComponent<Rigidbody>();
  joint.axis = Vec3(0, 1, 0);
  joint.swingAxis = Vec3(0, 0, 1);
  sway.AddComponent<set_inertia>();

  // Only the player's bike shows the head view; a bike the computer's
  // driver rides from the start is a rival's.
  const MBike* bike = bikeRoot.GetComponent<MBike>();
  BuiltRider built = Model(e, mount, look, !(bike && bike->driver));
  Transform& rider = built.root->transform();
  rider.SetLocalPosition(Vec3(0.0f, 0.582f, -0.258f));
  Vec3 ends[4];
  SeatedEnds(*built.animator, rider, ends);
  hareket& h = built.root->AddComponent<hareket>();
  h.Durum = hareket::DefaultDurum();
  h.fakeCharPhysJoint = &sway.transform();
  h.Govde = &rider;
  // The hands hold the bar's grips where the bike has a bar, else stay
  // where the seated pose puts them.
  if (const Transform* bar = bikeRoot.transform().Find(objectnames::kSteeringWheel)) {
    ends[0] = rider.InverseTransformPoint(bar->TransformPoint(Vec3(-0.3f, 1.0f, -0.2f)));
    ends[1] = rider.InverseTransformPoint(bar->TransformPoint(Vec3(0.3f, 1.0f, -0.2f)));
  }
  h.IK_leftHandTarget = &Point(e, "IK_leftHand", rider, ends[0]);
  h.IK_rightHandTarget = &Point(e, "IK_rightHand", rider, ends[1]);
  h.IK_leftFootTarget = &Point(e, "IK_leftFoot", rider, ends[2]);
  h.IK_rightFootTarget = &Point(e, "IK_rightFoot", rider, ends[3]);
  // Probes beside the feet, a little above them.
  h.gyro_Left = &Point(e, "gyro_Left", rider, ends[2] + Vec3(-0.12f, 0.1f, 0.0f));
  h.gyro_Right = &Point(e, "gyro_Right", rider, ends[3] + Vec3(0.12f, 0.1f, 0.0f));
  // The gaze goes far down the track.
  h.camPoint = &Point(e, "camPoint", bikeRoot.transform(), Vec3(0.0f, 1.1f, 8.0f));
  h.lookPoint = h.camPoint;
  h.IK_y = 0.09f;  // ankle above the sole
  // The IK is solved when the bones are read: by the meshes (drawn, or
  // asked whether in view) or the throw-off.
  built.animator->solveOnRead = true;
  for (SkinnedMeshRenderer* r : built.root->GetComponentsInChildren<SkinnedMeshRenderer>(true))
    r->SetBonePoser(h, h);
  built.posture = &h;
  return built;
}

BuiltRider BuildGarageRider(Engine& e, Transform& parent, const RiderLook& look) {
  auto batch = e.DeferAwake();
  BuiltRider built = Model(e, parent, look);
  built.root->AddComponent<garageAdamAgrlik>();
  return built;
}

}  // namespace moto
