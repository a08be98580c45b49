// A copy of the local poses of some transforms and of everything above
// them, which works out world poses the way Transform does (the same
// formulas, so the same bits) and takes new local rotations without touching
// the transforms. The animator keeps a frame's skeleton in one to solve its
// IK goals later, when the bones are first read, as they would have been
// solved then; WriteBack then gives the bones what the solve set.
#pragma once

#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Transform.h"

namespace moto {

// The IK solvers read and set poses through one of these two: the
// transforms themselves, or a PoseTree.
struct TransformPoses {
  using Node = Transform*;
  static Node Parent(Node n) { return n->parent(); }
  static bool Valid(Node n) { return n != nullptr; }
  static const Vec3& LocalPosition(Node n) { return n->localPosition(); }
  static const Quat& LocalRotation(Node n) { return n->localRotation(); }
  static const Vec3& LocalScale(Node n) { return n->localScale(); }
  static Mat4 LocalToWorld(Node n) { return n->localToWorldMatrix(); }
  static Quat Rotation(Node n) { return n->rotation(); }
  static Vec3 Position(Node n) { return n->position(); }
  static void SetLocalRotation(Node n, const Quat& q) { n->SetLocalRotation(q); }
  static void SetRotation(Node n, const Quat& q) { n->SetRotation(q); }
};

class PoseTree {
 public:
  using Node = int;  // -1: none

  // Empties the copy but keeps its shape for the next Take of the same
  // transforms.
  void Clear() { size_ = 0; }
  // Copies `t` and each transform above it not yet copied; returns t's node.
  // Parents always come before their children.
  Node Take(Transform& t);
  // Copies the poses again into the shape the Takes made: BeginRefresh, then
  // Refresh(t, node) for each transform taken; false when t is no longer at
  // that node or the transforms above it have changed (Clear and Take then).
  void BeginRefresh() { ++stamp_; }
  bool Refresh(Transform& t, Node n);

  Node Parent(Node n) const { return nodes_[At(n)].parent; }
  static bool Valid(Node n) { return n >= 0; }
  const Vec3& LocalPosition(Node n) const { return nodes_[At(n)].position; }
  const Quat& LocalRotation(Node n) const { return nodes_[At(n)].rotation; }
  const Vec3& LocalScale(Node n) const { return nodes_[At(n)].scale; }
  Mat4 LocalToWorld(Node n);
  Quat Rotation(Node n);
  Vec3 Position(Node n) const;
  void SetLocalRotation(Node n, const Quat& q);
  void SetRotation(Node n, const Quat& q);

  // Whether the solve set node n's rotation, and the value it passed to be
  // normalised: Transform::SetLocalRotation(that) gives the bone the same
  // local rotation to the bit.
  bool Written(Node n) const { return nodes_[At(n)].written; }
  const Quat& WrittenRotation(Node n) const { return nodes_[At(n)].raw; }

 private:
  struct Entry {
    const Transform* source = nullptr;
    Node parent = -1;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    Quat raw{1.0f, 0.0f, 0.0f, 0.0f};
    bool written = false;
    unsigned stamp = 0;  // the refresh that last copied it
    bool matrixKnown = false, rotationKnown = false;
    Mat4 world{1.0f};
    Quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static std::size_t At(Node n) { return static_cast<std::size_t>(n); }
  Node Find(const Transform* t) const;
  Vec3 TransformPoint(Node n, const Vec3& p) const;
  // A node's change leaves its kept world values and those of the nodes
  // after it (its children among them) to be worked out again.
  void Forget(Node from);

  std::vector<Entry> nodes_;
  int size_ = 0;
  unsigned stamp_ = 0;
};

}  // namespace moto
