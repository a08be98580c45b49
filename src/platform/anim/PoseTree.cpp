// The pose copy's world values: Transform's own formulas (see
// platform/core/Transform.cpp), each step in the same order.
#include "platform/anim/PoseTree.h"

#include <glm/gtc/matrix_transform.hpp>

namespace moto {

// Keeps local poses in a flat array with parents before children, and works out world values from
// them on demand. Take builds the array, Refresh recopies values into the same shape, and the
// setters change only the copy. World matrices and rotations are cached per node until a setter or
// Refresh drops them, while positions are worked out afresh on each call.
PoseTree::Node PoseTree::Find(const Transform* t) const {
  for (int i = 0; i < size_; ++i)
    if (nodes_[At(i)].source == t) return i;
  return -1;
}

PoseTree::Node PoseTree::Take(Transform& t) {
  if (const Node found = Find(&t); found >= 0) return found;
  // The parent is taken before this node claims a slot, which gives it the lower index; the
  // recursion may also grow nodes_, so no Entry reference may be held across it.
  const Node parent = t.parent() ? Take(*t.parent()) : -1;
  if (static_cast<std::size_t>(size_) == nodes_.size()) nodes_.emplace_back();
  Entry& e = nodes_[At(size_)];
  // After Clear the slot may still hold an old entry, so its cached values and stamp are reset.
  e = Entry{};
  e.source = &t;
  e.parent = parent;
  e.position = t.localPosition();
  e.rotation = t.localRotation();
  e.scale = t.localScale();
  return size_++;
}

// Walks up from t, which is alive; each transform above it then is too. The
// nodes keep no pointer that is followed, only compared.
bool PoseTree::Refresh(Transform& t, Node n) {
  Transform* at = &t;
  for (Node i = n;;) {
    if (i < 0 || i >= size_) return false;
    Entry& e = nodes_[At(i)];
    if (e.source != at) return false;
    // Bones share ancestors: once one leg has refreshed the hips, the other leg's walk stops
    // there.
    if (e.stamp == stamp_) return true;  // copied already, with all above it
    e.stamp = stamp_;
    e.position = at->localPosition();
    e.rotation = at->localRotation();
    e.scale = at->localScale();
    e.written = e.matrixKnown = e.rotationKnown = false;
    Transform* parent = at->parent();
    if (!parent) return e.parent < 0;
    at = parent;
    i = e.parent;
  }
}

void PoseTree::Forget(Node from) {
  // Descendants always have higher indices, so clearing to the end reaches them all, along with
  // some unrelated nodes that merely recompute.
  for (int i = from; i < size_; ++i) nodes_[At(i)].matrixKnown = nodes_[At(i)].rotationKnown = false;
}

Mat4 PoseTree::LocalToWorld(Node n) {
  Entry& e = nodes_[At(n)];
  if (e.matrixKnown) return e.world;
  const Mat4 local =
      glm::translate(Mat4(1.0f), e.position) * glm::mat4_cast(e.rotation) * glm::scale(Mat4(1.0f), e.scale);
  e.world = e.parent >= 0 ? LocalToWorld(e.parent) * local : local;
  e.matrixKnown = true;
  return e.world;
}

Quat PoseTree::Rotation(Node n) {
  Entry& e = nodes_[At(n)];
  if (e.rotationKnown) return e.worldRotation;
  e.worldRotation = e.parent >= 0 ? Rotation(e.parent) * e.rotation : e.rotation;
  e.rotationKnown = true;
  return e.worldRotation;
}

Vec3 PoseTree::TransformPoint(Node n, const Vec3& p) const {
  const Entry& e = nodes_[At(n)];
  const Vec3 inParent = e.position + e.rotation * (e.scale * p);
  return e.parent >= 0 ? TransformPoint(e.parent, inParent) : inParent;
}

Vec3 PoseTree::Position(Node n) const {
  const Entry& e = nodes_[At(n)];
  return e.parent >= 0 ? TransformPoint(e.parent, e.position) : e.position;
}

void PoseTree::SetLocalRotation(Node n, const Quat& q) {
  Entry& e = nodes_[At(n)];
  // The value is kept unnormalised because normalising twice could change its last bits.
  e.raw = q;
  e.rotation = glm::normalize(q);
  e.written = true;
  Forget(n);
}

void PoseTree::SetRotation(Node n, const Quat& q) {
  const Node parent = nodes_[At(n)].parent;
  // World rotation is parent times local, so the parent's inverse takes q into local space.
  SetLocalRotation(n, parent >= 0 ? glm::inverse(Rotation(parent)) * q : q);
}

}  // namespace moto
