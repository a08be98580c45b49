// The rider's animator: poses the humanoid skeleton every frame from a blend
// of named poses driven by parameters, then asks the behaviours on its object
// for IK goals (AnimatorIKReceiver) and solves them: both feet and hands as
// two-bone chains, then the head's look-at.
//
// When it runs: in LateUpdate (step 5 of the frame in Engine.h), so every
// Update of the frame has set its parameters and moved its IK targets first,
// and the renderer (step 6) and the next frame's fixed steps see the pose. A
// LateUpdate that runs before it (created earlier) sees last frame's pose.
//
// With `solveOnRead` it solves the IK goals only when the bones are read
// (CompletePose, which whatever reads them calls first): the goals and the
// pose of everything above the bones are kept from LateUpdate, so the
// answer is the one LateUpdate would have given, to the bit, however the
// rider has moved since. A frame whose bones nobody reads costs no solve.
//
// Disabled, it writes no bone at all, so a ragdoll can move them; enabled
// again, its next LateUpdate poses the whole skeleton afresh (bone offsets
// included) with its layer weights snapped to their targets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorLayer.h"
#include "platform/anim/HumanoidSkeleton.h"
#include "platform/anim/LookAtIK.h"
#include "platform/anim/Pose.h"
#include "platform/anim/PoseTree.h"
#include "platform/anim/TwoBoneIK.h"
#include "platform/core/Component.h"

namespace moto {

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int kIKGoalCount = 4;

struct IKChainSettings {
  // Where the middle joint points, in the frame of `bendFrame`'s bone.
  Vec3 bendDirection{0.0f, 0.0f, 1.0f};
  HumanBone bendFrame = HumanBone::Hips;
  // How strongly that direction overrides the animated bend (0..1).
  float bendWeight = 1.0f;
};

struct AnimatorSettings {
  // Indexed by IKGoal: knees forward and a little out (gripping the tank
  // from its sides); elbows out, down and a little back.
  std::array<IKChainSettings, kIKGoalCount> chains{{
      {{-0.12f, 0.0f, 1.0f}, HumanBone::Hips, 1.0f},
      {{0.12f, 0.0f, 1.0f}, HumanBone::Hips, 1.0f},
      {{-1.0f, -1.0f, -0.3f}, HumanBone::Chest, 1.0f},
      {{1.0f, -1.0f, -0.3f}, HumanBone::Chest, 1.0f},
  }};
  LookAtSettings lookAt;
};

class Animator final : public Behaviour {
 public:
  AnimatorSettings settings;
  // Solve the IK goals when the bones are first read instead of at once (the
  // race's riders, whose bones a headless race reads only now and then).
  bool solveOnRead = false;

  // --- the rig -------------------------------------------------------------
  // Without one, Start looks for "Armature" below this object.
  void SetSkeleton(const HumanoidSkeleton& skeleton) {
    skeleton_ = skeleton;
    chainsMeasured_ = false;
  }
  const HumanoidSkeleton& skeleton() const { return skeleton_; }
  Transform* GetBoneTransform(HumanBone bone) const { return skeleton_.bone(bone); }

  // --- poses and layers ----------------------------------------------------
  // Adds a pose, or replaces the one of the same name (the layers that use
  // it see the new one; additive layers re-take their difference).
  void AddPose(Pose pose);
  const Pose* FindPose(std::string_view name) const;
  // Layers apply in the order added, over the bind pose. False, with a log
  // line, when its pose, reference pose or parameter is unknown; the layer is
  // then left out.
  bool AddLayer(const AnimatorLayer& layer);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // The weight the layer blended with in the last evaluation.
  float GetLayerWeight(int index) const;

  // --- parameters ----------------------------------------------------------
  // Adding an existing name resets its type and value.
  void AddParameter(std::string name, AnimatorParameterType type, float value = 0.0f);
  bool HasParameter(std::string_view name) const;
  // Setting an unknown name or the wrong type logs once and changes nothing.
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // Unknown names read 0 / false.
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  bool GetBool(std::string_view name) const;

  // --- IK goals: set them in OnAnimatorIK; they hold for this frame --------
  // Positions are where the wrist / ankle goes. A rotation is the world
  // rotation the hand / foot bone takes; bind rotations being identities, a
  // target with the rider's own rotation gives the bind orientation (hands
  // flat, palms down, fingers out along -x / +x; feet flat, toes along +z).
  void SetIKPosition(IKGoal goal, const Vec3& worldPosition);
  void SetIKRotation(IKGoal goal, const Quat& worldRotation);
  void SetIKPositionWeight(IKGoal goal, float weight);
  void SetIKRotationWeight(IKGoal goal, float weight);
  Vec3 GetIKPosition(IKGoal goal) const { return goals_[Index(goal)].position; }
  Quat GetIKRotation(IKGoal goal) const { return goals_[Index(goal)].rotation; }
  float GetIKPositionWeight(IKGoal goal) const { return goals_[Index(goal)].positionWeight; }
  float GetIKRotationWeight(IKGoal goal) const { return goals_[Index(goal)].rotationWeight; }
  void SetLookAtPosition(const Vec3& worldPosition);
  // weight 0..1 of the whole gaze; bodyWeight the share the spine and chest take.
  void SetLookAtWeight(float weight, float bodyWeight = 0.2f);

  // Poses the skeleton now: the blend (layer weights moved by `dt` seconds),
  // the IK callbacks, then the goals. LateUpdate calls it with deltaTime.
  void Evaluate(float dt);

  // Solves the goals a solveOnRead evaluation left pending (none: nothing).
  // Call before reading or moving the bones.
  void CompletePose();
  bool posePending() const { return pending_; }
  // Counts the poses written to the bones: a reader can tell whether the
  // bones have been posed since something else moved them.
  std::uint64_t poseCount() const { return posesWritten_; }
  // While the bones keep the local positions this animator wrote (a ragdoll
  // moves them; rotations may be anything), every bone's origin lies within
  // `radius` of the origin of `frame` (the armature's world matrix), radius
  // in the armature's units. False for a skeleton it cannot bound so.
  bool BoneReach(Mat4& frame, float& radius) const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0.0f;  // ints (exact to 2^24) and bools (0 or 1) too
  };
  struct LayerState {
    AnimatorLayer def;
    int pose = -1;
    int reference = -1;
    int parameter = -1;
    Pose delta;                  // additive layers: pose relative to the reference pose
    BoneMask bones = kAllBones;  // the mask less the bones an additive layer leaves alone
    float weight = 0.0f;
  };

  static int Index(IKGoal goal) { return static_cast<int>(goal); }
  int FindPoseIndex(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  Parameter* Writable(std::string_view name, AnimatorParameterType type);
  void PrepareLayer(LayerState& layer) const;
  float TargetWeight(const LayerState& layer) const;
  void Blend(float dt);
  void WriteBones();
  void CallIKReceivers();
  void SolveGoals();
  void KeepGoals();
  void SolveKept();
  bool EnsureSkeleton();
  void MeasureChains() const;

  HumanoidSkeleton skeleton_;
  std::vector<Pose> poses_;
  std::vector<LayerState> layers_;
  std::vector<Parameter> parameters_;
  Pose work_;
  std::array<TwoBoneGoal, kIKGoalCount> goals_{};
  LookAtGoal lookAt_;
  // The kept frame of a pending solve: the bones and all above them.
  PoseTree kept_;
  std::array<int, kHumanBoneCount> keptBone_{};
  std::array<TwoBoneGoal, kIKGoalCount> keptGoals_{};
  LookAtGoal keptLookAt_;
  AnimatorSettings keptSettings_;
  bool keptShape_ = false;  // kept_ holds this skeleton's shape
  bool pending_ = false;
  std::uint64_t posesWritten_ = 0;
  mutable float longestChain_ = -1.0f;  // from the hips to the farthest bone origin; < 0: unknown
  mutable bool chainsMeasured_ = false;
  bool snapWeights_ = true;
  bool warnedParameter_ = false;
  bool warnedSkeleton_ = false;
};

}  // namespace moto
