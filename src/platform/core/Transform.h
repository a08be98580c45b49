// Position, rotation and scale of a GameObject relative to its parent, and
// the tree of objects. Local axes: x right, y up, z forward (left-handed).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Component.h"

namespace moto {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkMatrixDirty();
  }
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkMatrixDirty();
  }
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Points take position, rotation and scale; directions only rotation;
  // vectors rotation and scale.
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;
  Vec3 InverseTransformVector(const Vec3& world) const;

  // Turns forward towards a point, keeping up as near `worldUp` as it can.
  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = kUp);
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void Translate(const Vec3& offset, Space relativeTo = Space::Self);

  // Counts the changes of this transform's world pose (its own or a
  // parent's): one that has not moved since a reader last asked keeps its
  // count. A reader notes the count before it asks for the pose.
  std::uint32_t changeCount() const { return changes_; }

  // The tree.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose unless told otherwise.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a path of names ("Armature/mixamorig:Hips"), active
  // or not; nullptr when there is none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend class Engine;
  // The world matrix, position and rotation are each kept until this
  // transform or a parent changes (a prop never moves, a rider's bones are
  // asked for their pose many times a frame); each is computed the way it
  // always was, so a kept value is the same to the bit.
  enum : std::uint8_t { kMatrixStale = 1, kPositionStale = 2, kRotationStale = 4, kAllStale = 7 };
  void MarkMatrixDirty() const;
  // Something in this subtree keeps a value again: the next change must
  // reach down to it (this and every parent up to one already told).
  void Kept() const {
    for (const Transform* t = this; t && t->subtreeStale_; t = t->parent_) t->subtreeStale_ = false;
  }
  mutable Mat4 worldMatrix_{1.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable std::uint8_t stale_ = kAllStale;
  // Nothing here or below keeps a value: a change need not walk the subtree.
  mutable bool subtreeStale_ = true;
  mutable std::uint32_t changes_ = 0;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace moto
