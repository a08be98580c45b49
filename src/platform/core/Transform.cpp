/*
 * Stores each object's pose relative to its parent and works out the world pose on demand by going
 * up the parent chain. The world setters convert their argument into the parent's space, store the
 * local value and mark the subtree stale. World position, rotation and matrix are cached one by
 * one, and a getter that refills one calls Kept, so that the next change walks down to it again.
 * Code here that writes a local field or parent_ has to call MarkMatrixDirty as well, or readers
 * go on getting the old pose.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "common/Rotation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace moto {

// Stopping at a stale node is sound because Kept clears the flag on every parent too, so a stale
// node has no fresh descendant. Read, move, move, read therefore raises the count by 1, not 2.
void Transform::MarkMatrixDirty() const {
  // A subtree marked before and not asked since has counted that change:
  // whoever asks next sees a new count.
  if (subtreeStale_) return;
  subtreeStale_ = true;
  stale_ = kAllStale;
  ++changes_;
  for (const Transform* child : children_) child->MarkMatrixDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  MarkMatrixDirty();
}
Vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) {
  localRotation_ = Euler(d);
  MarkMatrixDirty();
}

Vec3 Transform::position() const {
  if (stale_ & kPositionStale) {
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    stale_ &= ~kPositionStale;
    // TransformPoint caches nothing in the parents, yet they must learn that a value is kept below
    // them, or a parent's next move would stop before reaching this one.
    Kept();
  }
  return worldPosition_;
}

Quat Transform::rotation() const {
  if (stale_ & kRotationStale) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    stale_ &= ~kRotationStale;
    Kept();
  }
  return worldRotation_;
}

Vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }

// A plain product per axis, uncached, that ignores rotation: a parent scale of (2, 1, 1) over a
// local (3, 1, 1) gives (6, 1, 1).
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkMatrixDirty();
}

void Transform::SetRotation(const Quat& q) {
  // The world rotation is parent * local, so the local one is the parent's inverse * q.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  MarkMatrixDirty();
}

void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Euler(d)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }

Mat4 Transform::localToWorldMatrix() const {
  if (!(stale_ & kMatrixStale)) return worldMatrix_;
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  stale_ &= ~kMatrixStale;
  Kept();
  return worldMatrix_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(const Vec3& p) const {
  const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * p);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  // Undoes TransformPoint from the root downwards: first into the parent's space, then minus
  // position, rotation and scale. With position 1, scale 2 and no rotation, 5 becomes (5 - 1) / 2
  // = 2. An axis of zero scale gives 0 instead of a division by zero.
  const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

Vec3 Transform::TransformVector(const Vec3& v) const {
  const Vec3 inParent = localRotation_ * (localScale_ * v);
  return parent_ ? parent_->TransformVector(inParent) : inParent;
}

Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  const Vec3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  const Vec3 unrotated = glm::inverse(localRotation_) * inParent;
  auto safeDiv = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  const Vec3 d = worldPoint - position();
  // A target at this very position gives no direction, so the rotation stays as it is.
  if (glm::dot(d, d) > 0.0f) SetRotation(LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::Rotate(const Vec3& e, Space relativeTo) {
  const Quat q = Euler(e);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world branch multiplies on
    // the left to turn about the world's.
    localRotation_ = glm::normalize(localRotation_ * q);
    MarkMatrixDirty();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  const Quat q = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    MarkMatrixDirty();
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Translate(const Vec3& offset, Space relativeTo) {
  // A Self offset is rotated but not scaled, so its length is in world units.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // The world pose has to be read while the old parent is still linked.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  // Besides dropping the old values, this leaves the whole moved subtree stale, which keeps the
  // stale flags right under a new parent that may itself be stale.
  MarkMatrixDirty();
  ++gameObject().engine().activationVersion_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 gives a local 3; a zero parent axis gives 0.
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
    MarkMatrixDirty();
  }
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().destroyPending() || child->gameObject().name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // When the rest of the path isn't under this child, the search goes on to the next sibling of
    // the same name.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
  ++gameObject().engine().namesVersion_;  // a path's first match may change
}

}  // namespace moto
