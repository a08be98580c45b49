// The animator's frame: blend, write the bones, IK callbacks, IK solve.
// Nothing here allocates once the poses, layers and parameters are set up.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/Interp.h"
#include "common/Rotation.h"
#include "platform/anim/AnimatorIKReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto {

namespace {
// Each IK goal's limb: upper, lower, end.
constexpr std::array<std::array<HumanBone, 3>, kIKGoalCount> kIKChains{{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};
}  // namespace

// --- poses and layers --------------------------------------------------------

void Animator::AddPose(Pose pose) {
  const int at = FindPoseIndex(pose.name);
  if (at < 0) {
    poses_.push_back(std::move(pose));
    return;
  }
  poses_[at] = std::move(pose);
  for (LayerState& layer : layers_) PrepareLayer(layer);
}

const Pose* Animator::FindPose(std::string_view name) const {
  const int at = FindPoseIndex(name);
  return at < 0 ? nullptr : &poses_[at];
}

int Animator::FindPoseIndex(std::string_view name) const {
  for (std::size_t i = 0; i < poses_.size(); ++i)
    if (poses_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::AddLayer(const AnimatorLayer& def) {
  LayerState layer;
  layer.def = def;
  layer.pose = FindPoseIndex(def.pose);
  layer.reference = def.additive ? FindPoseIndex(def.referencePose) : -1;
  layer.parameter = def.drive == LayerDrive::Constant ? -1 : FindParameter(def.parameter);
  std::string missing;
  if (layer.pose < 0)
    missing = "pose \"" + def.pose + "\"";
  else if (def.additive && layer.reference < 0)
    missing = "pose \"" + def.referencePose + "\"";
  else if (def.drive != LayerDrive::Constant && layer.parameter < 0)
    missing = "parameter \"" + def.parameter + "\"";
  if (!missing.empty()) {
    Log::Error(Str("Animator on ", gameObject().name(), ": a layer names the unknown ", missing,
                   "; the layer is left out"));
    return false;
  }
  PrepareLayer(layer);
  layers_.push_back(std::move(layer));
  snapWeights_ = true;
  return true;
}

void Animator::PrepareLayer(LayerState& layer) const {
  layer.bones = layer.def.mask;
  if (!layer.def.additive) return;
  const Pose& pose = poses_[layer.pose];
  const Pose& reference = poses_[layer.reference];
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const Quat d = glm::normalize(glm::inverse(reference.rotations[i]) * pose.rotations[i]);
    layer.delta.rotations[i] = d;
    // A bone the two poses share would only be turned by the identity.
    if (std::fabs(d.w) > 1.0f - 1e-7f && i != BoneIndex(HumanBone::Hips)) layer.bones &= ~MaskOf(BoneAt(i));
  }
  layer.delta.hipsPosition = pose.hipsPosition - reference.hipsPosition;
}

float Animator::GetLayerWeight(int index) const {
  if (index < 0 || index >= layerCount()) return 0.0f;
  return layers_[index].weight;
}

// --- parameters --------------------------------------------------------------

void Animator::AddParameter(std::string name, AnimatorParameterType type, float value) {
  if (type == AnimatorParameterType::Int) value = std::round(value);
  if (type == AnimatorParameterType::Bool) value = value != 0.0f ? 1.0f : 0.0f;
  const int at = FindParameter(name);
  if (at >= 0) {
    parameters_[at].type = type;
    parameters_[at].value = value;
    return;
  }
  parameters_.push_back(Parameter{std::move(name), type, value});
}

int Animator::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }

Animator::Parameter* Animator::Writable(std::string_view name, AnimatorParameterType type) {
  const int at = FindParameter(name);
  if (at >= 0 && parameters_[at].type == type) return &parameters_[at];
  if (!warnedParameter_) {
    warnedParameter_ = true;  // once: a wrong name in a per-frame call would flood the log
    Log::Warning(Str("Animator on ", gameObject().name(), ": no ",
                     type == AnimatorParameterType::Float ? "float"
                     : type == AnimatorParameterType::Int ? "int"
                                                          : "bool",
                     " parameter \"", name, "\""));
  }
  return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Writable(name, AnimatorParameterType::Float)) p->value = value;
}

void Animator::SetInt(std::string_view name, int value) {
  if (Parameter* p = Writable(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Writable(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
  const int at = FindParameter(name);
  return at < 0 ? 0.0f : parameters_[at].value;
}

int Animator::GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

// --- IK goals ----------------------------------------------------------------

void Animator::SetIKPosition(IKGoal goal, const Vec3& p) { goals_[Index(goal)].position = p; }
void Animator::SetIKRotation(IKGoal goal, const Quat& q) { goals_[Index(goal)].rotation = glm::normalize(q); }
void Animator::SetIKPositionWeight(IKGoal goal, float w) { goals_[Index(goal)].positionWeight = Clamp01(w); }
void Animator::SetIKRotationWeight(IKGoal goal, float w) { goals_[Index(goal)].rotationWeight = Clamp01(w); }
void Animator::SetLookAtPosition(const Vec3& p) { lookAt_.position = p; }

void Animator::SetLookAtWeight(float weight, float bodyWeight) {
  lookAt_.weight = Clamp01(weight);
  lookAt_.bodyWeight = Clamp01(bodyWeight);
}

// --- the frame ---------------------------------------------------------------

void Animator::OnEnable() { snapWeights_ = true; }

// Whatever moves the bones next (a ragdoll, a re-seat) starts from the
// solved pose, as it would have without the wait.
void Animator::OnDisable() { CompletePose(); }

void Animator::Start() { EnsureSkeleton(); }

void Animator::LateUpdate() { Evaluate(engine().time().deltaTime); }

bool Animator::EnsureSkeleton() {
  if (skeleton_.complete()) return true;
  skeleton_ = HumanoidSkeleton::Find(transform());
  chainsMeasured_ = false;
  if (skeleton_.complete()) return true;
  if (!warnedSkeleton_) {
    warnedSkeleton_ = true;
    Log::Error(Str("Animator on ", gameObject().name(),
                   ": no complete humanoid \"Armature\" below it; it poses nothing"));
  }
  return false;
}

void Animator::Evaluate(float dt) {
  if (!EnsureSkeleton()) return;
  pending_ = false;  // a pose nobody read: this one is written over it
  Blend(dt);
  WriteBones();
  CallIKReceivers();
  if (solveOnRead)
    KeepGoals();
  else
    SolveGoals();
}

namespace {

// A layer's weight before its own scale: v is its parameter's value.
float DrivenWeight(LayerDrive drive, float v, int intValue) {
  const int iv = static_cast<int>(v);
  switch (drive) {
    case LayerDrive::Constant:
      return 1.0f;
    case LayerDrive::Float:
      return Clamp01(v);
    case LayerDrive::FloatNegated:
      return Clamp01(-v);
    case LayerDrive::Bool:
      return v != 0.0f ? 1.0f : 0.0f;
    case LayerDrive::IntEquals:
      return iv == intValue ? 1.0f : 0.0f;
    case LayerDrive::IntBits:
      return (iv & intValue) != 0 ? 1.0f : 0.0f;
  }
  return 0.0f;
}

}  // namespace

float Animator::TargetWeight(const LayerState& layer) const {
  const float v = layer.parameter < 0 ? 0.0f : parameters_[layer.parameter].value;
  return Clamp01(DrivenWeight(layer.def.drive, v, layer.def.intValue) * layer.def.weight);
}

// Layers over the bind pose, bottom up: an override layer slerps each bone of
// its mask towards its pose; an additive one turns each bone further by its
// weighted difference from the reference pose.
void Animator::Blend(float dt) {
  work_.rotations.fill(IdentityQuat());
  work_.hipsPosition = skeleton_.bindPosition(HumanBone::Hips);
  for (LayerState& layer : layers_) {
    const float target = TargetWeight(layer);
    if (snapWeights_ || layer.def.blendTime <= 0.0f)
      layer.weight = target;
    else
      layer.weight += std::clamp(target - layer.weight, -dt / layer.def.blendTime, dt / layer.def.blendTime);
    if (layer.weight <= 0.0f) continue;
    if (!layer.def.additive) {
      BlendPose(work_, poses_[layer.pose], layer.weight, layer.def.mask);
      continue;
    }
    for (int i = 0; i < kHumanBoneCount; ++i) {
      if (!MaskHas(layer.bones, BoneAt(i))) continue;
      work_.rotations[i] =
          glm::normalize(work_.rotations[i] * Slerp(IdentityQuat(), layer.delta.rotations[i], layer.weight));
    }
    if (MaskHas(layer.bones, HumanBone::Hips)) work_.hipsPosition += layer.delta.hipsPosition * layer.weight;
  }
  snapWeights_ = false;
}

void Animator::WriteBones() {
  ++posesWritten_;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Transform* bone = skeleton_.bone(BoneAt(i));
    bone->SetLocalRotation(work_.rotations[i]);
    bone->SetLocalPosition(i == BoneIndex(HumanBone::Hips) ? work_.hipsPosition
                                                           : skeleton_.bindPosition(BoneAt(i)));
  }
}

// Goals hold for one frame: cleared, then set by the receivers. Components
// are walked by index so one added during a callback cannot upset the walk.
void Animator::CallIKReceivers() {
  for (TwoBoneGoal& g : goals_) {
    g.positionWeight = 0.0f;
    g.rotationWeight = 0.0f;
  }
  lookAt_.weight = 0.0f;
  const auto& components = gameObject().components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* receiver = dynamic_cast<AnimatorIKReceiver*>(components[i].get());
    auto* behaviour = dynamic_cast<Behaviour*>(components[i].get());
    if (receiver && behaviour && behaviour->isActiveAndEnabled()) receiver->OnAnimatorIK(0);
  }
}

// The gaze first: it turns the chest, which carries the arms, and the hands
// then reach for their goals from there. Feet before hands has no effect on
// the result (separate chains); it matches the goals' order.
void Animator::SolveGoals() {
  using B = HumanBone;
  SolveLookAt(
      {skeleton_.bone(B::Spine), skeleton_.bone(B::Chest), skeleton_.bone(B::Neck), skeleton_.bone(B::Head)},
      lookAt_, settings.lookAt);
  for (int i = 0; i < kIKGoalCount; ++i) {
    TwoBoneGoal& g = goals_[i];
    if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) continue;
    const IKChainSettings& chain = settings.chains[i];
    g.bendDirection = skeleton_.bone(chain.bendFrame)->rotation() * chain.bendDirection;
    g.bendWeight = chain.bendWeight;
    SolveTwoBoneIK(*skeleton_.bone(kIKChains[i][0]), *skeleton_.bone(kIKChains[i][1]),
                   *skeleton_.bone(kIKChains[i][2]), g);
  }
}

// --- the solve left for the first read ------------------------------------

// The bones and everything above them as they stand now, with the goals:
// all the solve reads.
void Animator::KeepGoals() {
  kept_.BeginRefresh();
  bool same = keptShape_;
  for (int i = 0; i < kHumanBoneCount && same; ++i)
    same = kept_.Refresh(*skeleton_.bone(BoneAt(i)), keptBone_[i]);
  if (!same) {
    kept_.Clear();
    for (int i = 0; i < kHumanBoneCount; ++i) keptBone_[i] = kept_.Take(*skeleton_.bone(BoneAt(i)));
    keptShape_ = true;
  }
  keptGoals_ = goals_;
  keptLookAt_ = lookAt_;
  keptSettings_ = settings;
  pending_ = true;
}

void Animator::CompletePose() {
  if (!pending_) return;
  pending_ = false;
  if (skeleton_.complete()) SolveKept();
}

// SolveGoals on the kept copy, then the bones it turned take the rotations
// it set (each normalised as the copy normalised it).
void Animator::SolveKept() {
  using B = HumanBone;
  const auto node = [this](B b) { return keptBone_[BoneIndex(b)]; };
  SolveLookAt(kept_, {node(B::Spine), node(B::Chest), node(B::Neck), node(B::Head)}, keptLookAt_,
              keptSettings_.lookAt);
  for (int i = 0; i < kIKGoalCount; ++i) {
    TwoBoneGoal& g = keptGoals_[i];
    if (g.positionWeight <= 0.0f && g.rotationWeight <= 0.0f) continue;
    const IKChainSettings& chain = keptSettings_.chains[i];
    g.bendDirection = kept_.Rotation(node(chain.bendFrame)) * chain.bendDirection;
    g.bendWeight = chain.bendWeight;
    SolveTwoBoneIK(kept_, node(kIKChains[i][0]), node(kIKChains[i][1]), node(kIKChains[i][2]), g);
  }
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kept_.Written(keptBone_[i]))
      skeleton_.bone(BoneAt(i))->SetLocalRotation(kept_.WrittenRotation(keptBone_[i]));
}

// --- the bones' reach ----------------------------------------------------------

// Each bone hangs from its humanoid parent at its bind offset (WriteBones),
// so its origin is never farther from the hips than the offsets along its
// chain added up, whatever the rotations.
void Animator::MeasureChains() const {
  chainsMeasured_ = true;
  longestChain_ = -1.0f;
  const Transform* hips = skeleton_.bone(HumanBone::Hips);
  if (hips->parent() != skeleton_.armature()) return;
  float longest = 0.0f;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const HumanBone b = BoneAt(i);
    const Transform* t = skeleton_.bone(b);
    if (t->localScale() != Vec3(1.0f)) return;
    float length = 0.0f;
    for (HumanBone at = b; at != HumanBone::Hips; at = HumanBoneParent(at)) {
      if (skeleton_.bone(at)->parent() != skeleton_.bone(HumanBoneParent(at))) return;
      length += glm::length(skeleton_.bindPosition(at));
    }
    longest = std::max(longest, length);
  }
  longestChain_ = longest;
}

bool Animator::BoneReach(Mat4& frame, float& radius) const {
  if (!skeleton_.complete() || !skeleton_.armature()) return false;
  if (!chainsMeasured_) MeasureChains();
  if (longestChain_ < 0.0f) return false;
  frame = skeleton_.armature()->localToWorldMatrix();
  radius = glm::length(skeleton_.bone(HumanBone::Hips)->localPosition()) + longestChain_;
  return true;
}

}  // namespace moto
