// The driver's kept path measures; the formulas are the driver's own.
#include "tracking/PathGeometry.h"

#include <cmath>

namespace moto {

namespace {
float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
}  // namespace

int PathGeometry::Wrap(const std::vector<Ref<Transform>>& path, int i) {
  const int n = static_cast<int>(path.size());
  // A change of length drops the whole cache, so references handed out earlier end with it. A node
  // swapped at the same length is caught in Fresh by its transform pointer.
  if (nodes_.size() != path.size()) {
    nodes_.assign(path.size(), Node{});
    ++step_;
  }
  // The first remainder keeps the sign of i: with 5 nodes, -1 gives -1, then 4 once n is added.
  // The path must not be empty, since n divides.
  return ((i % n) + n) % n;
}

PathGeometry::Node& PathGeometry::Fresh(const std::vector<Ref<Transform>>& path, int i) {
  const int w = Wrap(path, i);
  Node& node = nodes_[static_cast<std::size_t>(w)];
  if (node.known && node.checked == step_) return node;
  node.checked = step_;
  const Transform* t = path[static_cast<std::size_t>(w)].get();
  // The count is noted before the position is asked for: a move after it
  // counts again.
  const std::uint32_t changes = t ? t->changeCount() : 0;
  if (!node.known || node.transform != t || node.changes != changes) {
    node.transform = t;
    node.changes = changes;
    node.position = t ? t->position() : Vec3(0.0f);
    node.known = true;
    // Right and BendAt compare this number with the one they noted, so a move also renews the
    // measures kept under the one or two nodes before this one.
    ++node.version;
  }
  return node;
}

const Vec3& PathGeometry::Position(const std::vector<Ref<Transform>>& path, int i) {
  return Fresh(path, i).position;
}

const Vec3& PathGeometry::Right(const std::vector<Ref<Transform>>& path, int i) {
  Node& a = Fresh(path, i);
  const Node& b = Fresh(path, i + 1);
  if (!a.rightKnown || a.rightOf[0] != a.version || a.rightOf[1] != b.version) {
    const Vec3 d = b.position - a.position;
    const float l = Flat(d);
    // A way along +z, d = (0, 0, 4), gives (1, 0, 0).
    a.right = l > 1e-3f ? Vec3(d.z / l, 0.0f, -d.x / l) : Vec3(0.0f);
    a.rightOf[0] = a.version;
    a.rightOf[1] = b.version;
    a.rightKnown = true;
  }
  return a.right;
}

const PathGeometry::Bend& PathGeometry::BendAt(const std::vector<Ref<Transform>>& path, int i) {
  Node& a = Fresh(path, i);
  const Node& b = Fresh(path, i + 1);
  const Node& c = Fresh(path, i + 2);
  if (a.bendKnown && a.bendOf[0] == a.version && a.bendOf[1] == b.version && a.bendOf[2] == c.version)
    return a.bend;
  const Vec3 ab = b.position - a.position, bc = c.position - b.position;
  const float lab = Flat(ab), lbc = Flat(bc);
  Bend& m = a.bend;
  m.lab = lab;
  // A skipped bend leaves turn, half and crest as they were, so callers test skip before reading
  // them.
  m.skip = lab < 1e-3f || lbc < 1e-3f;
  if (!m.skip) {
    // From (0, 0, 4) into (4, 0, 0) cross is -16 and dot 0, so turn is 1.57; with half = 4 that is
    // about 0.39 rad per metre.
    const float cross = ab.x * bc.z - ab.z * bc.x, dot = ab.x * bc.x + ab.z * bc.z;
    m.turn = std::abs(std::atan2(cross, dot));
    m.half = 0.5f * (lab + lbc);
    const float slopeIn = ab.y / lab, slopeOut = bc.y / lbc;
    m.crest = slopeIn - slopeOut > 0.25f;
  }
  a.bendOf[0] = a.version;
  a.bendOf[1] = b.version;
  a.bendOf[2] = c.version;
  a.bendKnown = true;
  return m;
}

}  // namespace moto
