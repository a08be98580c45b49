// The rider on the bike: sways with a small physical sway body, leans into
// turns, bends forward under throttle and, at walking pace, puts a foot down
// on the side the bike leans to, feet placed by IK on the ground the probes
// find. A crash throws it off as a ragdoll; a restart seats it again.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Layers.h"
#include "common/MathTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorIKReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace moto {

class MBike;
class SmoothCam;

class hareket : public Behaviour, public AnimatorIKReceiver, public BonePoser {
 public:
  Ref<MBike> Motor;
  Ref<Animator> oynator;
  Ref<GameObject> hip, head;
  Ref<Rigidbody> rbhip;
  Ref<GameObject> gameCam;
  Ref<SmoothCam> cameraScript;
  Ref<Transform> fakeCharPhysJoint;
  int IK_rightWeight = 1, IK_leftWeight = 1;
  Ref<Transform> IK_rightHandTarget, IK_leftHandTarget;
  Ref<Transform> lookPoint, camPoint;
  Vec3 gaz_aci{0.0f};
  Vec3 gazt{0.0f};
  std::vector<int> Durum;
  bool sagAyak = true, solAyak = true;
  float yatis1aci = 5.0f, yatis2aci = 10.0f;  // degrees of bike roll
  float yokusaci = 10.0f, inisaci = 10.0f;    // degrees of bike pitch
  float yanSolAci = 0.0f, yanSagAci = 0.0f;
  float yanAci = 0.0f, yanAciNorm = 0.0f;
  float onAci = 0.0f;
  float yanAciHiz = 10.0f;  // degrees per second
  float onAciHiz = 10.0f;   // degrees per second
  float onMax = 7.0f;       // degrees
  Ref<Transform> IK_rightFootTarget, IK_leftFootTarget;
  Ref<Transform> gyro_Left, gyro_Right;
  float IK_LeftFootWeight = 1.0f, IK_RightFootWeight = 1.0f;
  Vec3 leftFootNorm{0.0f}, rightFootNorm{0.0f};
  Vec3 leftFoot{0.0f}, rightFoot{0.0f};
  Vec3 adamLoc{0.0f};
  Vec3 adamLocNorm{0.0f};
  int lf = 0, rf = 0, ysol = 0, ysag = 0;
  float yan_aci = 0.0f, x_aci = 0.0f;
  int yatis = 0, yokus_inis = 0, durum = 0, gaz = 0;
  float IK_y = 0.05f, IK_z = 0.6f;  // m added to the ground point
  RaycastHit leftHit, rightHit;
  Vec3 IK_right{0.0f}, IK_left{0.0f};
  float gyroDeltaLeft = 0.0f, gyroDeltaRight = 0.0f;  // m, 0..0.15
  Ref<Transform> Govde;
  int layerMask = 1 << kGroundLayer;
  int hiz = 0;
  int yatik = 0;
  int yerAyak = 0;
  bool lfdown = false, rfdown = false;
  bool locker = false;
  float lockertime = 0.0f;
  int histSpeed1 = 0, histSpeed2 = 0;  // km/h
  bool ragdoll = false;
  Vec3 bodyVel{0.0f};
  int interval = 8;  // physics steps per ground probe of each foot
  std::vector<Ref<SkinnedMeshRenderer>> kafa;
  Ref<Renderer> driverRender;
  std::vector<Ref<Rigidbody>> rbody;

  // The posture table the riders share: lean into the turn on the side the
  // bike leans, the inside foot out in hard flat turns.
  static std::vector<int> DefaultDurum();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;  // the fall, the re-seat and the ground probes
  void OnAnimatorIK(int layerIndex) override;
  // The poser of the rider's meshes: the animator's pose, finished when
  // first read; its reach while the animator has the bones (not from a
  // throw-off until the animator poses them again).
  void CompleteBonePose() override;
  bool BoneReach(Mat4& frame, float& radius) const override;

 private:
  bool Skipped() const;
  bool ParkAnimator(bool skipped);
  void HeadAndCamera();
  void ThrowOff();
  void ReSeat();
  void SpeedClass(float s);
  void FootSide(float s, float z, float dt);
  void FootDown(float dt);
  void LeanAndSlope();
  void FootTargets();
  void MoveLeftFoot(float dt);
  void MoveRightFoot(float dt);
  void BodyLean(float dt);
  void SeatPosition();
  void DriveAnimator();
  void Probe(Transform& gyro, RaycastHit& hit, Vec3& ground);
  void SetCapsules(bool on);
  void SetRagdollActive(bool on);

  bool animatorParked_ = false;
  std::uint64_t looseAt_ = 0;  // the animator's pose count when the bones were last thrown off
  int steps_ = 0;              // physics steps so far: the probes' turn
  // The seated pose of the ragdoll's bones and the bones above them, as
  // built: a fall starts from it, not from the pose the last frame drew.
  struct BonePose {
    Ref<Transform> bone;
    Vec3 position;
    Quat rotation;
  };
  std::vector<BonePose> seatedPose_;
};

}  // namespace moto
