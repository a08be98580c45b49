// The course's soft edges: the fences, tapes and bales along the track and
// the invisible boundary near the world's edge. A bike that brushes one
// slides along it, losing pace as a rider rubbing a tape would, and turns
// with it; one that rides straight in stops, and at speed is thrown off.
#pragma once

#include <cstdint>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"

namespace moto {

class MBike;

// One straight piece of an edge, on the ground.
struct FenceSegment {
  Vec3 centre{0.0f};
  Vec3 along{0.0f, 0.0f, 1.0f};   // unit, horizontal
  Vec3 inward{1.0f, 0.0f, 0.0f};  // unit, horizontal, towards the side a bike belongs on
  float halfLength = 2.5f;        // m
  float height = 4.0f;            // m above or below the centre it still reaches
  bool firm = true;               // past the give it holds (see CourseFence::firmTime)
};

class CourseFence final : public Behaviour {
 public:
  // Filled once by the track's layout. The step finds a bike's candidates
  // in a grid of the pieces, rebuilt when the list's size or storage, reach
  // or depth change: a piece edited in place needs SegmentsChanged().
  std::vector<FenceSegment> segments;
  float reach = 0.5f;  // m: a bike's centre this close to the line touches it
  float depth = 3.0f;  // m beyond the line that still counts (past it the bike is through)
  // The edge gives like a tape or a bale: the speed into it falls by
  // 1 / (1 + softness dt) a step (at 15 per second 5 m/s into it stop
  // within a third of a metre and a few steps, not in one jolt).
  float softness = 15.0f;  // per second
  float firmDepth = 1.2f;  // m of contact (0.7 m past the line) where the give ends
  // Past the give a bike is put back out to firmDepth within firmTime, at
  // no more than maxPushOut: its tyres drive it in again within every step,
  // and a bike held on the throttle along a bend's fence crept through.
  float firmTime = 0.1f;  // s
  // A bike in the air (both wheels off the ground) meets the edge this high
  // above its foot, so a jump beside the fence lands inside it.
  float airHeight = 15.0f;  // m
  // Coulomb rub: the speed along the edge falls by this share of the speed
  // into it that the edge stops, so a head-on hit stops the bike and a
  // glancing one only scrubs it.
  float friction = 0.3f;
  float rubDrag = 0.2f;     // per second, of the speed along the edge while touching
  float pushOut = 3.0f;     // per second: the speed out of the edge per metre in contact
  float maxPushOut = 1.5f;  // m/s: the push out never throws the bike back
  float turnRate = 4.0f;    // per second: how fast a bike aimed into the edge is turned along it
  float crashSpeed = 9.0f;  // m/s into the edge (32 km/h) that throws the rider off
  float crashSine = 0.8f;   // sine of the angle to the edge (53 deg) from which a hit is head-on

  void FixedUpdate() override;
  void SegmentsChanged() { grid_.built = false; }
  // The first piece in the list that a bike's centre at p touches, and how
  // far it is on the bike's side of its line (m); nullptr when none does.
  // A flying bike is met up to airHeight above a piece's foot.
  const FenceSegment* Touched(const Vec3& p, float* w, bool flying = false) const;

 private:
  // Pieces by square of the ground, each square's list in the pieces'
  // order, so the first piece found is the one a walk of them all finds.
  struct Grid {
    bool built = false;
    bool usable = false;  // false: a piece not on the ground's plane, walk them all
    const FenceSegment* data = nullptr;
    std::size_t size = 0;
    float reach = 0.0f, depth = 0.0f;
    float minX = 0.0f, minZ = 0.0f;
    int nx = 0, nz = 0;
    std::vector<std::uint32_t> start;  // nx * nz + 1 offsets into `items`
    std::vector<std::uint32_t> items;
  };
  void BuildGrid() const;
  bool Touches(const FenceSegment& s, const Vec3& p, float* w, bool flying) const;

  void Push(MBike& bike, const FenceSegment& s, float inside, float dt) const;
  void TurnAlong(class Rigidbody& body, const Vec3& forward, const FenceSegment& s, float along) const;

  mutable Grid grid_;
};

}  // namespace moto
