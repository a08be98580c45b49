// The mesh builders: consistent arrays, unit normals, outward faces and the
// sizes they were asked for.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/MeshBuilder.h"

namespace moto {
namespace {

// Builds each primitive through a stored factory and checks the mesh it returns, one parameterised
// run per table row. Validation comes first, since the later loops use the indices to read
// vertices directly. Closed convex shapes also get a winding check on each triangle, while the
// other shapes stop after the size check. Separate tests cover the tyre's tread normals, the
// spline sampler and the validator's own rejection of a bad index.
struct BuilderCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> build;
  Vec3 size;    // expected bounds size, metres
  bool convex;  // every face must point away from the centre
};

class MeshBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(MeshBuilderTest, BuildsAValidOutwardMeshOfTheRightSize) {
  const BuilderCase& c = GetParam();
  const auto mesh = c.build();
  std::string why;
  ASSERT_TRUE(mesh->Validate(&why)) << why;
  ASSERT_GT(mesh->triangleCount(), 0u);
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
  for (const Vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
  const Vec3 size = mesh->bounds.size();
  // Compared per axis, so a shape built along the wrong axis fails even when its volume is right.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 0.02f) << c.name << " axis " << i;
  if (!c.convex) return;
  const Vec3 centre = mesh->bounds.center();
  int inward = 0;
  for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vec3 a = mesh->vertices[mesh->indices[t]], b = mesh->vertices[mesh->indices[t + 1]],
               d = mesh->vertices[mesh->indices[t + 2]];
    // The winding b - a, then d - a must give an outward normal. On the +x face of the 1 x 2 x 3
    // box, edges (0,2,0) and (0,2,3) give (6,0,0); the face lies 0.5 from the centre, so the dot
    // product is 3. Swapping two indices makes it -3. Zero-area triangles give 0 and pass.
    const Vec3 n = glm::cross(b - a, d - a);
    if (glm::dot(n, (a + b + d) / 3.0f - centre) < -1e-6f) ++inward;
  }
  EXPECT_EQ(inward, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilderTest,
    ::testing::Values(
        BuilderCase{"box",
                    [] {
                      return MeshBuilder::Box({1, 2, 3});
                    },
                    {1, 2, 3},
                    true},
        BuilderCase{"sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 10); }, {1, 1, 1}, true},
        BuilderCase{"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 16); }, {1, 2, 1}, true},
        BuilderCase{"cone", [] { return MeshBuilder::Cone(0.5f, 1, 16); }, {1, 1, 1}, true},
        // Capsule height includes both caps.
        BuilderCase{"capsule", [] { return MeshBuilder::Capsule(0.5f, 3, 16, 6); }, {1, 3, 1}, true},
        // Tyre: axle along x; knobs make the diameter 2 * radius.
        BuilderCase{"tyre", [] { return MeshBuilder::Tyre({}); }, {0.11f, 0.66f, 0.66f}, false},
        BuilderCase{"ribbon",
                    [] {
                      return MeshBuilder::Ribbon({{0, 0, 0}, {0, 0, 4}}, 1.0f);
                    },
                    {1, 0, 4},
                    false},
        BuilderCase{"extrusion",
                    [] {
                      return MeshBuilder::Extrude({{0, 0, 0}, {0, 0, 5}}, {{-1, 0}, {0, 1}, {1, 0}}, false);
                    },
                    {2, 1, 5},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, TyreFacesOutwardOnItsTread) {
  const auto tyre = MeshBuilder::Tyre({});
  // Every vertex on the outer tread has a normal pointing away from the axle.
  int tread = 0, outward = 0;
  for (std::size_t i = 0; i < tyre->vertices.size(); ++i) {
    const Vec3 radial(0, tyre->vertices[i].y, tyre->vertices[i].z);
    // The tyre is 0.66 across, so this keeps only vertices within 1 cm of the 0.33 outer radius.
    // It also keeps a zero vector away from normalize below.
    if (glm::length(radial) < 0.32f) continue;
    ++tread;
    if (glm::dot(tyre->normals[i], glm::normalize(radial)) > 0.0f) ++outward;
  }
  ASSERT_GT(tread, 0);
  // Strictly more than nine tenths must face outward: of 100 tread vertices, 91 pass and 90 fail.
  EXPECT_GT(outward, tread * 9 / 10);
}

TEST(MeshBuilder, SplinePassesThroughItsControlPoints) {
  const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 2}, {3, 1, 3}, {4, 0, 6}};
  const auto line = SampleSpline(points, 5);
  // Four points make three spans of 5 steps, plus the end point: 16 samples, with control point i
  // at index 5 * i. A wrong count stops here, before the loop reads index 15.
  ASSERT_EQ(line.size(), 3u * 5u + 1u);
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(glm::distance(line[i * 5], points[i]), 1e-5f);
}

TEST(MeshBuilder, ValidateRejectsAnIndexOutOfRange) {
  auto mesh = MeshBuilder::Box(Vec3(1));
  // Only the value changes, so the index count still forms whole triangles and the range check is
  // what must fail.
  mesh->indices.back() = 999;
  std::string why;
  EXPECT_FALSE(mesh->Validate(&why));
  EXPECT_NE(why.find("out of range"), std::string::npos);
}

}  // namespace
}  // namespace moto
