// What the computer riders' driver reads of its path at every physics step:
// each node's flat way to the right and the bend and crest measures of the
// node with the next two. Kept per node and made again only when one of the
// nodes it was measured from moves, so a step reads them instead of working
// out the same atan2, square roots and divisions for 40-odd nodes ahead.
// Each value is computed exactly as the driver always did: a kept value is
// the same to the bit.
#pragma once

#include <cstdint>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace moto {

class PathGeometry {
 public:
  // One node with the two after it (a, b, c, wrapping round the path).
  struct Bend {
    float lab = 0.0f;    // m, flat, from this node to the next
    float half = 0.0f;   // m, half the flat lengths into and out of the next node
    float turn = 0.0f;   // rad, |turn| over the next node
    bool skip = true;    // either flat length under 1 mm: no bend measured
    bool crest = false;  // the path climbs into the next node and falls away after it
  };

  // The nodes may have moved since the last step: each is checked again
  // when next read (once a step: a step's reads see the same path).
  void BeginStep() { ++step_; }
  // Node i wrapped round the path (any i, negative too).
  const Vec3& Position(const std::vector<Ref<Transform>>& path, int i);
  // Unit, flat, to the right of the path's way from node i to the next;
  // zero where the two stand within 1 mm of each other.
  const Vec3& Right(const std::vector<Ref<Transform>>& path, int i);
  const Bend& BendAt(const std::vector<Ref<Transform>>& path, int i);

 private:
  struct Node {
    const Transform* transform = nullptr;
    std::uint32_t changes = 0;  // the transform's change count when read
    std::uint32_t version = 0;  // bumped whenever the position is read afresh
    std::uint32_t checked = 0;  // the step that last compared the count
    bool known = false;
    Vec3 position{0.0f};
    // Each measure notes the versions of the nodes it was taken from.
    std::uint32_t rightOf[2] = {0, 0};
    bool rightKnown = false;
    Vec3 right{0.0f};
    std::uint32_t bendOf[3] = {0, 0, 0};
    bool bendKnown = false;
    Bend bend;
  };
  int Wrap(const std::vector<Ref<Transform>>& path, int i);
  // The node's entry, its position matching its transform now.
  Node& Fresh(const std::vector<Ref<Transform>>& path, int i);

  std::vector<Node> nodes_;
  std::uint32_t step_ = 1;
};

}  // namespace moto
