/*
 * Builds triangle meshes from a few parameters and thins out existing ones. The swept shapes lay
 * down rings of vertices in order, JoinRings links neighbouring rings into quads, and an orient
 * step then turns the triangles the right way, so the generators need not get the winding right at
 * first. Finish comes last, because normals computed there depend on the final winding. Clustered
 * works the other way round: it merges nearby vertices of a finished mesh and remaps the triangles
 * onto them.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace moto {

namespace {

// Rings of equal length joined into quads: ring k point i to ring k+1.
void JoinRings(Mesh& m, std::uint32_t first, int rings, int ringSize, bool wrapPoints) {
  // An open ring of 3 points has 2 spans; a wrapped one has a third that leads from the last point
  // back to the first.
  const int spans = wrapPoints ? ringSize : ringSize - 1;
  for (int k = 0; k + 1 < rings; ++k)
    for (int i = 0; i < spans; ++i) {
      // The vertices must lie ring after ring from first on. With ringSize 3, k = 1, i = 0 and
      // first = 0, the quad's corners are 3, 4, 6 and 7.
      const std::uint32_t a = first + k * ringSize + i;
      const std::uint32_t b = first + k * ringSize + (i + 1) % ringSize;
      const std::uint32_t c = a + ringSize, d = b + ringSize;
      m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

// Here t is the position of the triangle's first corner in the index array, a multiple of 3, not
// the triangle's number. The result is not normalised, as the callers only need the sign of a dot
// product.
Vec3 FaceNormal(const Mesh& m, std::size_t t) {
  const Vec3& a = m.vertices[m.indices[t]];
  return glm::cross(m.vertices[m.indices[t + 1]] - a, m.vertices[m.indices[t + 2]] - a);
}

void FlipTriangle(Mesh& m, std::size_t t) { std::swap(m.indices[t + 1], m.indices[t + 2]); }

// Convex shapes: every triangle from `firstIndex` faces away from `inside`.
void OrientAwayFrom(Mesh& m, std::size_t firstIndex, const Vec3& inside) {
  for (std::size_t t = firstIndex; t + 2 < m.indices.size(); t += 3) {
    const Vec3 centre =
        (m.vertices[m.indices[t]] + m.vertices[m.indices[t + 1]] + m.vertices[m.indices[t + 2]]) / 3.0f;
    // A triangle with no area has a zero normal, so the dot product is 0 and it stays as it is.
    if (glm::dot(FaceNormal(m, t), centre - inside) < 0.0f) FlipTriangle(m, t);
  }
}

// Sweeps share one topology, so one reference triangle decides for all.
void OrientAllLike(Mesh& m, std::size_t referenceTriangle, const Vec3& outwards) {
  if (glm::dot(FaceNormal(m, referenceTriangle), outwards) >= 0.0f) return;
  // This flips from index 0 on, so the mesh may hold nothing but the one sweep when it is called.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) FlipTriangle(m, t);
}

// Orient the triangles before calling this: computed normals follow the winding. With
// computeNormals false the normals the generator wrote are kept, and missing texture coordinates
// are filled with zeros to match the vertex count.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name, bool computeNormals) {
  m->name = name;
  if (computeNormals) m->RecalculateNormals();
  if (m->uv.size() != m->vertices.size()) m->uv.resize(m->vertices.size(), Vec2(0.0f));
  m->RecalculateBounds();
  return m;
}

// A surface of revolution about y: profile points (radius, height) with
// their 2D normals (radial, vertical); u around, v along the profile.
void Lathe(Mesh& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals, int slices) {
  const auto first = static_cast<std::uint32_t>(m.vertices.size());
  // One column more than slices: the last lies on the first but carries u = 1. Sharing the first
  // column instead would run the texture backwards across the last slice.
  for (int s = 0; s <= slices; ++s) {
    const float a = 2.0f * kPi * s / slices;
    const float c = std::cos(a), sn = std::sin(a);
    for (std::size_t i = 0; i < profile.size(); ++i) {
      m.vertices.push_back({profile[i].x * c, profile[i].y, profile[i].x * sn});
      m.normals.push_back(
          glm::normalize(Vec3(profileNormals[i].x * c, profileNormals[i].y, profileNormals[i].x * sn)));
      // The profile needs at least two points, or this divides by zero.
      m.uv.push_back({float(s) / slices, float(i) / float(profile.size() - 1)});
    }
  }
  // A ring here is one copy of the profile at a fixed angle, not a circle around the axis. It
  // stays open because the profile's ends do not meet.
  JoinRings(m, first, slices + 1, static_cast<int>(profile.size()), false);
}

// A flat disc at height y facing up (+1) or down (-1).
void Disc(Mesh& m, float radius, float y, float facing, int slices) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({0, y, 0});
  m.normals.push_back({0, facing, 0});
  m.uv.push_back({0.5f, 0.5f});
  for (int s = 0; s <= slices; ++s) {
    const float a = 2.0f * kPi * s / slices;
    m.vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    m.normals.push_back({0, facing, 0});
    m.uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The rim has slices + 1 vertices, so centre + 2 + s stays in range at the last step. The
  // winding is the same for both facings; the caller's OrientAwayFrom turns the disc that needs
  // it.
  for (int s = 0; s < slices; ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Frames along a polyline: side = up x tangent (x right when z forward).
struct Frame {
  Vec3 origin, side, up;
  float along;
};

std::vector<Frame> FramesAlong(const std::vector<Vec3>& points, const Vec3& up) {
  std::vector<Frame> frames;
  float along = 0.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The tangent spans both neighbours, which averages the direction at a bend. The first and
    // last points have one neighbour and use themselves for the other.
    const Vec3 prev = points[i == 0 ? 0 : i - 1], next = points[std::min(i + 1, points.size() - 1)];
    Vec3 tangent = next - prev;
    // Coinciding points give no direction, and normalising a zero vector would put NaN into the
    // frame.
    if (glm::length(tangent) < 1e-6f) tangent = kForward;
    tangent = glm::normalize(tangent);
    Vec3 side = glm::cross(up, tangent);
    // The cross product vanishes where the path runs parallel to up, so a fixed side stands in.
    side = glm::length(side) < 1e-6f ? kRight : glm::normalize(side);
    if (i > 0) along += glm::distance(points[i], points[i - 1]);
    // The frame's up is rebuilt from tangent and side, so it is perpendicular to the path even on
    // a slope, where the given up is not.
    frames.push_back({points[i], side, glm::normalize(glm::cross(tangent, side)), along});
  }
  return frames;
}

}  // namespace

// Catmull-Rom interpolation: the curve passes through the given points. The result has (points -
// 1) * steps + 1 entries, so 4 points at 5 steps give 16. Input too short to interpolate comes
// back unchanged.
std::vector<Vec3> SampleSpline(const std::vector<Vec3>& p, int stepsPerSegment) {
  if (p.size() < 2 || stepsPerSegment < 1) return p;
  std::vector<Vec3> out;
  // The first and last segments ask for a neighbour beyond the ends and get the end point again.
  // The index is signed because i - 1 starts at -1.
  const auto at = [&](long i) {
    return p[static_cast<std::size_t>(std::clamp<long>(i, 0, long(p.size()) - 1))];
  };
  for (long i = 0; i + 1 < long(p.size()); ++i) {
    const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    for (int s = 0; s < stepsPerSegment; ++s) {
      const float t = float(s) / stepsPerSegment, t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                            (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
    }
  }
  // Within a segment t stops short of 1, as the next segment's t = 0 supplies that point. The last
  // segment has no successor, so its end is added here.
  out.push_back(p.back());
  return out;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const Vec3& size) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
      // could not hold three flat normals.
      const Vec3 n = axes[axis] * sign, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
      const auto base = static_cast<std::uint32_t>(m->vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        const float cu = (corner & 1) ? 1.0f : -1.0f, cv = (corner & 2) ? 1.0f : -1.0f;
        // The sum has components of 1 or -1, and multiplying by the half size scales each axis
        // separately.
        m->vertices.push_back((n + u * cu + v * cv) * h);
        m->normals.push_back(n);
        m->uv.push_back({cu * 0.5f + 0.5f, cv * 0.5f + 0.5f});
      }
      m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
  OrientAwayFrom(*m, 0, Vec3(0.0f));
  return Finish(m, "Box", false);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float sizeX, float sizeZ, int divisions) {
  auto m = std::make_shared<Mesh>();
  divisions = std::max(1, divisions);
  for (int z = 0; z <= divisions; ++z)
    for (int x = 0; x <= divisions; ++x) {
      const float u = float(x) / divisions, v = float(z) / divisions;
      m->vertices.push_back({(u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ});
      m->normals.push_back(kUp);
      m->uv.push_back({u, v});
    }
  JoinRings(*m, 0, divisions + 1, divisions + 1, false);
  // Taking a point far below as the inside makes the direction to every triangle practically
  // straight up, so the plane faces up.
  OrientAwayFrom(*m, 0, Vec3(0, -1, 0) * 1e6f);
  return Finish(m, "Plane", false);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int slices, int stacks) {
  auto m = std::make_shared<Mesh>();
  std::vector<Vec2> profile, normals;
  for (int i = 0; i <= stacks; ++i) {
    // The profile is a half circle from the bottom pole (-90 degrees) to the top. On a unit circle
    // the point is also its normal.
    const float a = -0.5f * kPi + kPi * i / stacks;
    profile.push_back({radius * std::cos(a), radius * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  Lathe(*m, profile, normals, slices);
  OrientAwayFrom(*m, 0, Vec3(0.0f));
  return Finish(m, "Sphere", false);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int slices) {
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  Lathe(*m, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, slices);
  // The caps have their own rim vertices with vertical normals, apart from the side's radial ones,
  // so the edge stays sharp in the lighting.
  Disc(*m, radius, h, 1.0f, slices);
  Disc(*m, radius, -h, -1.0f, slices);
  OrientAwayFrom(*m, 0, Vec3(0.0f));
  return Finish(m, "Cylinder", false);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int slices) {
  auto m = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  // The side runs by (-radius, height) in the profile, and (height, radius) is perpendicular to
  // it. For radius 3 and height 4 the normal is (0.8, 0.6).
  const Vec2 n = glm::normalize(Vec2(height, radius));
  Lathe(*m, {{radius, -h}, {0.0f, h}}, {n, n}, slices);
  Disc(*m, radius, -h, -1.0f, slices);
  // The reference point has to lie inside the solid. For height 4 the base is at -2 and this point
  // at -1.
  OrientAwayFrom(*m, 0, Vec3(0, -h * 0.5f, 0));
  return Finish(m, "Cone", false);
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int slices, int stacks) {
  auto m = std::make_shared<Mesh>();
  // The height includes both caps: radius 0.5 and height 2 put the cap centres at -0.5 and 0.5. A
  // height below two radii gives 0, which leaves a sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vec2> profile, normals;
  for (int i = 0; i <= stacks; ++i) {  // lower cap, then upper cap: the gap between is the side
    const float a = -0.5f * kPi + 0.5f * kPi * i / stacks;
    profile.push_back({radius * std::cos(a), radius * std::sin(a) - half});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  for (int i = 0; i <= stacks; ++i) {
    const float a = 0.5f * kPi * i / stacks;
    profile.push_back({radius * std::cos(a), radius * std::sin(a) + half});
    normals.push_back({std::cos(a), std::sin(a)});
  }
  Lathe(*m, profile, normals, slices);
  // Each triangle faces away from the nearest point of the axis segment.
  for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
    const Vec3 c =
        (m->vertices[m->indices[t]] + m->vertices[m->indices[t + 1]] + m->vertices[m->indices[t + 2]]) / 3.0f;
    if (glm::dot(FaceNormal(*m, t), c - Vec3(0, std::clamp(c.y, -half, half), 0)) < 0.0f) FlipTriangle(*m, t);
  }
  return Finish(m, "Capsule", false);
}

std::shared_ptr<Mesh> MeshBuilder::Tyre(const TyreSettings& s) {
  auto m = std::make_shared<Mesh>();
  // Cross-section in (axial x, radius): rim -> sidewall -> crown -> sidewall -> rim.
  const float carcass = s.radius - s.knobDepth, hw = s.width * 0.5f;
  const float bulge = (carcass - s.rimRadius) * 0.5f;
  std::vector<Vec2> section;
  for (int i = 0; i <= s.profileSteps; ++i) {  // left sidewall, rounded outwards
    const float t = float(i) / s.profileSteps;
    // The half width goes from 80% at the rim to 100% halfway up and back to 80% at the crown.
    // With width 0.1 that is 0.04, 0.05, 0.04.
    section.push_back({-hw * (0.8f + 0.2f * std::sin(t * kPi)), s.rimRadius + (carcass - s.rimRadius) * t});
  }
  // Three crown points at a quarter, half and three quarters of the width, set slightly above the
  // carcass so that the tread is domed.
  for (int i = 1; i < 4; ++i) section.push_back({-hw + s.width * i / 4.0f, carcass + bulge * 0.08f});
  // Counting down runs the right sidewall from crown to rim, so the section is one unbroken line,
  // as JoinRings needs.
  for (int i = s.profileSteps; i >= 0; --i) {
    const float t = float(i) / s.profileSteps;
    section.push_back({hw * (0.8f + 0.2f * std::sin(t * kPi)), s.rimRadius + (carcass - s.rimRadius) * t});
  }
  // Knobs: the crown points and the top of each sidewall stand out on
  // alternate half-blocks, left and right staggered. Each half-block has a
  // ring at either edge, so its step stays sharp; a smooth tyre has one
  // ring a step (the rings at a step's two edges would only add slivers a
  // software rasteriser still sets up, half of the tyre's triangles).
  const int halfBlocks = std::max(4, s.knobs * 2);
  const int edges = s.knobDepth > 0.0f ? 2 : 1;
  const int ringSize = static_cast<int>(section.size());
  int rings = 0;
  for (int j = 0; j < halfBlocks; ++j) {
    const bool leftUp = (j % 2) == 0;
    for (int edge = 0; edge < edges; ++edge) {
      // The second ring stops just short of the next half-block. At exactly 1 the two would meet,
      // and points raised in neither would span quads without area.
      const float a = 2.0f * kPi * (j + edge * 0.999f) / halfBlocks;
      for (const Vec2& p : section) {
        // Besides the crown this takes sidewall points in the top fifth: bulge is half the
        // sidewall's height, and 0.4 of that is 20%.
        const bool onCrown = p.y >= carcass - 1e-4f || p.y > carcass - bulge * 0.4f;
        // Even half-blocks raise the left side and odd ones the right. The centre point is raised
        // in both, which makes a continuous ridge.
        const bool up = onCrown && ((p.x < 0.0f) == leftUp || std::abs(p.x) < 1e-4f);
        const float r = p.y + (up ? s.knobDepth : 0.0f);
        m->vertices.push_back({p.x, r * std::cos(a), r * std::sin(a)});
        m->uv.push_back({float(j + edge) / halfBlocks, (p.x + hw) / s.width});
      }
      ++rings;
    }
  }
  // Close the last ring onto the first by repeating it.
  for (int i = 0; i < ringSize; ++i) {
    // The copy differs only in u = 1. Joining back to ring 0 itself would squeeze the whole
    // texture, reversed, into the last step.
    m->vertices.push_back(m->vertices[i]);
    m->uv.push_back({1.0f, m->uv[i].y});
  }
  JoinRings(*m, 0, rings + 1, ringSize, false);
  // Reference: the first crown quad must face outwards along its radius.
  const std::size_t crownQuad = static_cast<std::size_t>(s.profileSteps + 1) * 6;
  const Vec3 c = m->vertices[m->indices[crownQuad]];
  // Dropping x leaves the direction straight out from the axle. This has to precede Finish, which
  // computes the normals from the winding.
  OrientAllLike(*m, crownQuad, Vec3(0.0f, c.y, c.z));
  // From 3 m (the chase camera's view of the bike) the sidewalls' curve
  // takes three steps: the same tread, a third fewer triangles.
  if (s.profileSteps > 3) {
    TyreSettings mid = s;
    mid.profileSteps = 3;
    m->lod = Tyre(mid);
    m->lodDistance = 3.0f;
    return Finish(m, "Tyre", true);
  }
  // Tread blocks are a few pixels past 10 m: a smooth, coarse tyre there.
  if (s.knobs > 6 || s.knobDepth > 0.0f || s.profileSteps > 2) {
    TyreSettings coarse = s;
    coarse.knobs = 6;
    // Without knobs the carcass grows to the full radius, so the distant tyre keeps about the same
    // outline.
    coarse.knobDepth = 0.0f;
    coarse.profileSteps = 2;
    m->lod = Tyre(coarse);
    m->lodDistance = 10.0f;
  }
  return Finish(m, "Tyre", true);
}

std::shared_ptr<Mesh> MeshBuilder::Ribbon(const std::vector<Vec3>& points, float width, const Vec3& up) {
  auto m = std::make_shared<Mesh>();
  // One point has no direction to sweep along; the caller gets a named mesh without triangles, not
  // a null pointer.
  if (points.size() < 2) return Finish(m, "Ribbon", false);
  for (const Frame& f : FramesAlong(points, up)) {
    for (float side : {-0.5f, 0.5f}) {
      m->vertices.push_back(f.origin + f.side * (side * width));
      m->normals.push_back(f.up);
      // Across the ribbon u runs from 0 to 1, while v is the distance travelled, so a texture
      // repeats by length and does not stretch with the path.
      m->uv.push_back({side + 0.5f, f.along});
    }
  }
  JoinRings(*m, 0, static_cast<int>(points.size()), 2, false);
  // The first frame's up decides for the whole strip which side is the front.
  OrientAllLike(*m, 0, m->normals[0]);
  return Finish(m, "Ribbon", false);
}

std::shared_ptr<Mesh> MeshBuilder::Extrude(const std::vector<Vec3>& points, const std::vector<Vec2>& profile,
                                           bool closed, const Vec3& up) {
  auto m = std::make_shared<Mesh>();
  if (points.size() < 2 || profile.size() < 2) return Finish(m, "Extrusion", false);
  float perimeter = 0.0f;
  // u holds the running length along the profile, not a 0 to 1 share: points spaced 1 and then 2
  // apart get 0, 1 and 3.
  std::vector<float> u{0.0f};
  for (std::size_t i = 1; i < profile.size(); ++i)
    u.push_back(perimeter += glm::distance(profile[i], profile[i - 1]));
  for (const Frame& f : FramesAlong(points, up))
    for (std::size_t i = 0; i < profile.size(); ++i) {
      m->vertices.push_back(f.origin + f.side * profile[i].x + f.up * profile[i].y);
      m->uv.push_back({u[i], f.along});
    }
  JoinRings(*m, 0, static_cast<int>(points.size()), static_cast<int>(profile.size()), closed);
  // Outwards: away from the profile's centroid, tested on the first quad.
  Vec2 centroid(0.0f);
  for (const Vec2& p : profile) centroid += p / float(profile.size());
  const Frame f0 = FramesAlong(points, up).front();
  // The first edge must have its outer side away from the centroid for this to work. A profile of
  // two points has its middle on the centroid, so mid is zero and the winding stays as JoinRings
  // made it.
  const Vec2 mid = (profile[0] + profile[1]) * 0.5f - centroid;
  OrientAllLike(*m, 0, f0.side * mid.x + f0.up * mid.y);
  return Finish(m, "Extrusion", true);
}

void MeshBuilder::Paint(Mesh& mesh, const Color& color) {
  mesh.colors.assign(mesh.vertices.size(), color);
  // Without the new version number the GPU copy would keep the old colours.
  mesh.MarkChanged();
}

namespace {

// Which of the six axis directions a normal leans most towards.
int MainAxis(const Vec3& n) {
  const Vec3 a = glm::abs(n);
  const int axis = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
  // Gives 0 to 5, two per axis with the negative direction second: (0.1, -0.9, 0.2) leans to -y
  // and gives 3. On a tie x goes before y and y before z.
  return axis * 2 + (n[axis] < 0.0f ? 1 : 0);
}

// The bone that moves a vertex most.
int MainBone(const BoneWeight& w) {
  return w.boneIndex[std::max_element(w.weight.begin(), w.weight.end()) - w.weight.begin()];
}

int Quantised(float channel) {
  // Whole steps of 1/255 make colours comparable as map keys: 0.5 becomes 128.
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Merges vertices that fall into the same grid cell, but only if main bone, main normal direction
// and colour agree as well. Limbs, colour borders and the two sides of a thin plate therefore stay
// apart even in a large cell.
std::shared_ptr<Mesh> MeshBuilder::Clustered(const Mesh& mesh, float cell) {
  auto out = std::make_shared<Mesh>();
  out->name = mesh.name + " (coarse)";
  out->bindposes = mesh.bindposes;
  // An attribute is used only if it has one entry per vertex; otherwise it takes no part in the
  // key and is left out of the result.
  const bool skinned = mesh.boneWeights.size() == mesh.vertices.size();
  const bool normals = mesh.normals.size() == mesh.vertices.size();
  const bool colours = mesh.colors.size() == mesh.vertices.size();
  const bool uvs = mesh.uv.size() == mesh.vertices.size();
  // Keeps a zero or negative cell from breaking the divisions below.
  const float size = std::max(cell, 1e-4f);
  using Key = std::array<int, 9>;  // bone, main axis, colour r g b a, cell x y z
  std::map<Key, std::uint32_t> merged;
  std::vector<std::uint32_t> remap(mesh.vertices.size());
  std::vector<float> count;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3& p = mesh.vertices[i];
    const Color c = colours ? mesh.colors[i] : Color{};
    const Key key{skinned ? MainBone(mesh.boneWeights[i]) : 0,
                  normals ? MainAxis(mesh.normals[i]) : 0,
                  Quantised(c.r),
                  Quantised(c.g),
                  Quantised(c.b),
                  Quantised(c.a),
                  static_cast<int>(std::floor(p.x / size)),
                  static_cast<int>(std::floor(p.y / size)),
                  static_cast<int>(std::floor(p.z / size))};
    // For a new key this stores the index the vertex is about to get, so the push below must
    // follow before the next lookup. For a known key the stored index is returned unchanged.
    auto [it, added] = merged.try_emplace(key, static_cast<std::uint32_t>(out->vertices.size()));
    const std::uint32_t v = it->second;
    remap[i] = v;
    if (added) {
      out->vertices.push_back(p);
      if (normals) out->normals.push_back(mesh.normals[i]);
      if (colours) out->colors.push_back(c);
      if (uvs) out->uv.push_back(mesh.uv[i]);
      if (skinned) out->boneWeights.push_back(mesh.boneWeights[i]);
      count.push_back(1.0f);
      continue;
    }
    // The merged vertex sits at the mean of its vertices, facing their mean way.
    count[v] += 1.0f;
    // A running mean needs no separate sum: 1, 3 and 8 move the value from 1 to 2 and then 4.
    // Texture coordinates and bone weights stay those of the first vertex.
    out->vertices[v] += (p - out->vertices[v]) / count[v];
    if (normals) out->normals[v] += mesh.normals[i];
  }
  // The normals were only summed so far. Opposing ones can cancel, and then up replaces a
  // direction that cannot be normalised.
  for (Vec3& n : out->normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : kUp;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    // An index beyond the source's vertices would read past remap, so such a triangle is left out.
    if (std::max({mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]}) >= remap.size()) continue;
    const std::uint32_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]],
                        c = remap[mesh.indices[t + 2]];
    // A triangle with two corners merged into one has no area left and is dropped, which is where
    // the savings come from. The others keep their corner order and so their facing.
    if (a != b && b != c && a != c) out->indices.insert(out->indices.end(), {a, b, c});
  }
  out->RecalculateBounds();
  return out;
}

}  // namespace moto
