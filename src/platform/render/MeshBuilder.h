// Builders of the game's low-poly meshes: primitives, the knobbly tyre,
// ribbons and extrusions along a spline. Every mesh comes with normals,
// texture coordinates and bounds; shapes are centred on their origin.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace moto {

struct TyreSettings {
  float radius = 0.33f;      // metres, to the top of the tread
  float width = 0.11f;       // metres, across the tread
  float rimRadius = 0.22f;   // metres, where the sidewall meets the rim
  int knobs = 18;            // tread blocks around the tyre, per side
  float knobDepth = 0.015f;  // metres the blocks stand off the carcass
  int profileSteps = 6;      // cross-section points per sidewall
};

// A centreline for ribbons and extrusions: points in order, interpolated
// with a centripetal-free (uniform) Catmull-Rom spline.
std::vector<Vec3> SampleSpline(const std::vector<Vec3>& controlPoints, int stepsPerSegment);

class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Box(const Vec3& size);
  // Faces +y; `divisions` quads per side.
  static std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ, int divisions = 1);
  static std::shared_ptr<Mesh> Sphere(float radius, int slices = 16, int stacks = 10);
  // Along y, `height` between the cap centres.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int slices = 16);
  // Base at -height/2, apex at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius, float height, int slices = 16);
  // Along y, `height` overall (caps included, at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int slices = 16, int stacks = 8);
  // Axle along x; a rounded carcass with staggered tread blocks.
  static std::shared_ptr<Mesh> Tyre(const TyreSettings& settings = {});
  // A flat strip `width` wide along the points, its face towards `up`;
  // v runs along the length in metres, u across 0..1.
  static std::shared_ptr<Mesh> Ribbon(const std::vector<Vec3>& points, float width, const Vec3& up = kUp);
  // The 2D `profile` (x sideways, y up, in metres) swept along the points;
  // `closed` joins the last profile point back to the first.
  static std::shared_ptr<Mesh> Extrude(const std::vector<Vec3>& points, const std::vector<Vec2>& profile,
                                       bool closed, const Vec3& up = kUp);
  // A coarser copy to draw far away: the vertices that follow the same bone
  // (all of them, unskinned), share a colour, face the same way (the same
  // main axis of their normal) and fall in the same `cell`-metre cube
  // merge into one, and the triangles that collapse go. Bone weights and
  // bind poses are kept, so the same bones bend it.
  static std::shared_ptr<Mesh> Clustered(const Mesh& mesh, float cell);
  // Every vertex coloured (the vertex-colour materials tint with it).
  static void Paint(Mesh& mesh, const Color& color);
};

}  // namespace moto
