// Cost of animating riders: one rider's frame (posture blend, the IK call,
// four limb goals and the gaze), a race's four riders, and the parts.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/Rotation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorIKReceiver.h"
#include "platform/core/Engine.h"
#include "rider/RiderPostures.h"

namespace moto {
namespace {

// Grips, pegs and a gaze point on the bike, as the rider component sets them.
class Goals : public Behaviour, public AnimatorIKReceiver {
 public:
  Transform* bike = nullptr;
  void OnAnimatorIK(int) override {
    Animator& a = *GetComponent<Animator>();
    const Quat q = bike->rotation();
    const IKGoal goals[] = {IKGoal::LeftFoot, IKGoal::RightFoot, IKGoal::LeftHand, IKGoal::RightHand};
    const Vec3 where[] = {
        {-0.16f, -0.46f, 0.24f}, {0.16f, -0.46f, 0.24f}, {-0.38f, 0.36f, 0.56f}, {0.38f, 0.36f, 0.56f}};
    for (int i = 0; i < 4; ++i) {
      a.SetIKPosition(goals[i], bike->TransformPoint(where[i]));
      a.SetIKRotation(goals[i], q);
      a.SetIKPositionWeight(goals[i], 1.0f);
      a.SetIKRotationWeight(goals[i], 1.0f);
    }
    a.SetLookAtPosition(bike->TransformPoint({2.0f, 1.0f, 8.0f}));
    a.SetLookAtWeight(0.5f);
  }
};

struct Rider {
  Transform* bike;
  Animator* animator;
};

Rider MakeRider(Engine& engine, int index) {
  GameObject& bike = engine.CreateObject("bike");
  bike.transform().SetPosition({3.0f * index, 0.9f, 0.0f});
  GameObject& rider = engine.CreateObject("rider", &bike.transform());
  HumanoidSkeleton skeleton = HumanoidSkeleton::Build(engine, rider.transform());
  Animator& animator = rider.AddComponent<Animator>();
  animator.SetSkeleton(skeleton);
  SetUpRiderAnimator(animator);
  rider.AddComponent<Goals>().bike = &bike.transform();
  animator.SetFloat(rider_param::kTuck, 0.6f);
  animator.SetFloat(rider_param::kLean, -0.4f);
  animator.SetInt(rider_param::kFootDown, 1);
  return {&bike.transform(), &animator};
}

// The bike leans and steers a little each frame so no frame repeats the last.
void Ride(Rider& r, int frame) {
  const float t = 0.05f * static_cast<float>(frame % 200);
  r.bike->SetRotation(Euler(2.0f * t, 10.0f * t, 25.0f - 5.0f * t));
  r.animator->SetFloat(rider_param::kLean, -0.5f + 0.005f * static_cast<float>(frame % 200));
}

void BM_RiderFrame(benchmark::State& state) {
  Engine engine;
  std::vector<Rider> riders;
  for (int i = 0; i < state.range(0); ++i) riders.push_back(MakeRider(engine, i));
  int frame = 0;
  for (auto _ : state) {
    for (Rider& r : riders) {
      Ride(r, frame);
      r.animator->Evaluate(1.0f / 60.0f);
    }
    ++frame;
  }
  benchmark::DoNotOptimize(riders[0].animator->GetBoneTransform(HumanBone::Head)->localRotation());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// One rider; a race's four.
BENCHMARK(BM_RiderFrame)->Arg(1)->Arg(4);

// The posture blend alone: the rider with IK switched off.
void BM_RiderBlendOnly(benchmark::State& state) {
  Engine engine;
  Rider r = MakeRider(engine, 0);
  r.animator->gameObject().GetComponent<Goals>()->SetEnabled(false);
  int frame = 0;
  for (auto _ : state) {
    Ride(r, frame++);
    r.animator->Evaluate(1.0f / 60.0f);
  }
}
BENCHMARK(BM_RiderBlendOnly);

// One limb solved: the two-bone solver with position and rotation goals.
void BM_TwoBoneSolve(benchmark::State& state) {
  Engine engine;
  Transform& upper = engine.CreateObject("thigh").transform();
  Transform& lower = engine.CreateObject("shin", &upper).transform();
  Transform& end = engine.CreateObject("foot", &lower).transform();
  lower.SetLocalPosition({0.0f, -0.44f, 0.0f});
  end.SetLocalPosition({0.0f, -0.43f, 0.0f});
  TwoBoneGoal goal;
  goal.positionWeight = 1.0f;
  goal.rotationWeight = 1.0f;
  int i = 0;
  for (auto _ : state) {
    upper.SetLocalRotation(IdentityQuat());
    lower.SetLocalRotation(Euler(20.0f, 0.0f, 0.0f));
    goal.position = {0.1f * static_cast<float>(i % 5), -0.6f, 0.2f};
    SolveTwoBoneIK(upper, lower, end, goal);
    ++i;
  }
  benchmark::DoNotOptimize(end.localRotation());
}
BENCHMARK(BM_TwoBoneSolve);

}  // namespace
}  // namespace moto
