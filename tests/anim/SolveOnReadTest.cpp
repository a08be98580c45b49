// An animator that leaves its IK solve for the first read of the bones:
// the bones then get what solving at once would have given them, to the
// bit, however the rider moved in between (the race's headless ride reads a
// rider's bones only now and then, and the race must not change with it).
#include <gtest/gtest.h>

#include <cstring>

#include "AnimFixture.h"

namespace moto::test {
namespace {

bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two riders on two bikes that stand and move alike: one animator solves at
// once, the other when asked.
class SolveOnReadTest : public ::testing::Test {
 protected:
  struct Rider {
    GameObject* bike = nullptr;
    HumanoidSkeleton skeleton;
    Animator* animator = nullptr;
    IKProbe* probe = nullptr;
  };
  Engine engine;
  Rider now = Make("now"), later = Make("later");

  Rider Make(const char* name) {
    Rider r;
    r.bike = &engine.CreateObject(name);
    r.bike->transform().SetPositionAndRotation(Vec3(120.5f, 31.25f, -840.0f), Euler(3.0f, 71.0f, -8.0f));
    GameObject& rider = engine.CreateObject("Rider", &r.bike->transform());
    rider.transform().SetLocalPosition(Vec3(0.0f, 0.582f, -0.258f));
    r.skeleton = HumanoidSkeleton::Build(engine, rider.transform());
    r.animator = &rider.AddComponent<Animator>();
    r.animator->SetSkeleton(r.skeleton);
    SetUpRiderAnimator(*r.animator);
    r.probe = &rider.AddComponent<IKProbe>();
    return r;
  }
  void Move(const Vec3& by, const Vec3& turnDegrees) {
    for (Rider* r : {&now, &later}) {
      Transform& t = r->bike->transform();
      t.SetPositionAndRotation(t.position() + by, Euler(turnDegrees) * t.rotation());
    }
  }
  void ExpectSameBones(const char* what) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
      const Transform& a = *now.skeleton.bone(BoneAt(i));
      const Transform& b = *later.skeleton.bone(BoneAt(i));
      EXPECT_TRUE(SameBits(a.localRotation(), b.localRotation())) << what << ": " << HumanBoneName(BoneAt(i));
      EXPECT_EQ(a.localPosition(), b.localPosition()) << what << ": " << HumanBoneName(BoneAt(i));
    }
  }
};

TEST_F(SolveOnReadTest, TheBonesReadLaterAreTheBonesSolvedAtOnce) {
  struct Case {
    const char* what;
    float limbs, look;  // goal weights
    Vec3 move, turn;    // how the bike moves between the pose and the read
  } cases[] = {
      {"every goal, read before anything moves", 1.0f, 0.5f, {0, 0, 0}, {0, 0, 0}},
      {"every goal, the bike moved and turned", 1.0f, 0.5f, {0.4f, -0.02f, 0.9f}, {2, -5, 11}},
      {"part weights, a restart far away", 0.35f, 0.2f, {-300, 12, 410}, {0, 140, 0}},
      {"the gaze alone", 0.0f, 1.0f, {0.1f, 0, 0.3f}, {0, 3, 0}},
      {"no goal at all", 0.0f, 0.0f, {0.1f, 0, 0.3f}, {0, 3, 0}},
  };
  later.animator->solveOnRead = true;
  for (const Case& c : cases) {
    for (Rider* r : {&now, &later}) {
      Transform& bike = r->bike->transform();
      r->probe->onIK = [&c, &bike](Animator& a) {
        const struct {
          IKGoal goal;
          Vec3 at;
        } goals[] = {{IKGoal::LeftHand, {-0.3f, 1.0f, 0.45f}},
                     {IKGoal::RightHand, {0.3f, 1.05f, 0.4f}},
                     {IKGoal::LeftFoot, {-0.2f, 0.3f, 0.1f}},
                     {IKGoal::RightFoot, {0.25f, 0.1f, 0.35f}}};
        for (const auto& g : goals) {
          a.SetIKPositionWeight(g.goal, c.limbs);
          a.SetIKRotationWeight(g.goal, c.limbs);
          a.SetIKPosition(g.goal, bike.TransformPoint(g.at));
          a.SetIKRotation(g.goal, bike.rotation() * Euler(20.0f, 0.0f, 5.0f));
        }
        a.SetLookAtPosition(bike.TransformPoint(Vec3(2.0f, 1.1f, 8.0f)));
        a.SetLookAtWeight(c.look);
      };
    }
    engine.Frame(kFrame);
    EXPECT_TRUE(later.animator->posePending()) << c.what;
    Move(c.move, c.turn);
    later.animator->CompletePose();
    EXPECT_FALSE(later.animator->posePending()) << c.what;
    ExpectSameBones(c.what);
  }
}

TEST_F(SolveOnReadTest, APoseNobodyReadIsWrittenOverAndADisabledAnimatorFinishesIt) {
  later.animator->solveOnRead = true;
  for (Rider* r : {&now, &later}) {
    Transform& bike = r->bike->transform();
    r->probe->onIK = [&bike](Animator& a) {
      a.SetIKPositionWeight(IKGoal::RightHand, 1.0f);
      a.SetIKPosition(IKGoal::RightHand, bike.TransformPoint(Vec3(0.35f, 1.1f, 0.5f)));
      a.SetLookAtPosition(bike.TransformPoint(Vec3(-3.0f, 1.0f, 6.0f)));
      a.SetLookAtWeight(0.5f);
    };
  }
  // Three frames nobody reads, each moving the bike: only the last counts.
  for (int i = 0; i < 3; ++i) {
    engine.Frame(kFrame);
    Move({0.2f, 0.0f, 0.5f}, {0.0f, 4.0f, 1.0f});
  }
  // Disabled (parked out of view, thrown off): the pose is finished first,
  // from the frame it was posed in.
  later.animator->SetEnabled(false);
  EXPECT_FALSE(later.animator->posePending());
  ExpectSameBones("disabled after three frames");
}

}  // namespace
}  // namespace moto::test
