// The unit shapes: inside the unit cube, closed where they should be, normals outward.
#include "engine/render/UnitMeshes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace engine;

namespace {

// One row of the parameter table. `name` becomes the end of the test's name, so it must be unique
// and made of letters, digits or underscores, as GoogleTest demands.
struct ShapeCase {
  MeshShape shape;
  const char* name;
  Vec3 min, max;  // expected bounds
};

// Named in test lists and failures by its shape, not by its bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const ShapeCase kShapes[] = {
    {MeshShape::Box, "Box", Vec3(-0.5f), Vec3(0.5f)},
    {MeshShape::Cylinder, "Cylinder", Vec3(-0.5f), Vec3(0.5f)},
    {MeshShape::Wedge, "Wedge", Vec3(-0.5f), Vec3(0.5f)},
    {MeshShape::Sphere, "Sphere", Vec3(-0.5f), Vec3(0.5f)},
    {MeshShape::Cone, "Cone", Vec3(-0.5f), Vec3(0.5f)},
    {MeshShape::Quad, "Quad", Vec3(-0.5f, 0.f, -0.5f), Vec3(0.5f, 0.f, 0.5f)},
};

class UnitMeshesTest : public ::testing::TestWithParam<ShapeCase> {};

}  // namespace

// Gathers the bounds and the average vertex in one pass, then walks the list three vertices at a
// time, since it is a plain triangle list without indices.
TEST_P(UnitMeshesTest, FillsTheUnitCubeWithOutwardFlatFaces) {
  const ShapeCase& c = GetParam();
  const auto v = UnitMeshes::Build(c.shape);
  ASSERT_FALSE(v.empty());
  ASSERT_EQ(v.size() % 3, 0u);
  // The limits start far outside a unit shape, so the first vertex replaces them.
  Vec3 lo(1e9f), hi(-1e9f), centre(0.f);
  for (const auto& p : v) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
    centre += p.position;
  }
  // Corners shared by several triangles count several times. The average may be off the true
  // centre, but it still lies inside a convex shape, which is what the facing check needs.
  centre /= static_cast<float>(v.size());
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], c.min[a], 0.02f) << c.name << " axis " << a;
    EXPECT_NEAR(hi[a], c.max[a], 0.02f) << c.name << " axis " << a;
  }
  for (size_t i = 0; i < v.size(); i += 3) {
    // Flat: the three corners of a face share its normal, which is a unit vector.
    EXPECT_NEAR(glm::length(v[i].normal), 1.f, 1e-4f) << c.name;
    EXPECT_EQ(v[i].normal, v[i + 1].normal);
    EXPECT_EQ(v[i].normal, v[i + 2].normal);
    // The quad's average vertex lies in its own plane, so the dot product below would be 0 and
    // fail. Its direction is checked directly instead.
    if (c.shape == MeshShape::Quad) {
      EXPECT_GT(v[i].normal.y, 0.99f) << "the quad faces +y";
      continue;
    }
    // Convex shapes: every face looks away from the inside.
    const Vec3 faceCentre = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
    // For a box face at x = 0.5 with normal (1, 0, 0) and the centre at the origin, the product is
    // 0.5. A flipped normal would give -0.5.
    EXPECT_GT(glm::dot(v[i].normal, faceCentre - centre), 0.f) << c.name << " face " << i / 3;
  }
}

TEST(UnitMeshesShapeTest, WedgeIsFullHeightAtTheBackAndFlatAtTheFront) {
  // Starting below the shape makes the test fail if no vertex is found at one of the ends.
  float backTop = -1.f, frontTop = -1.f;
  for (const auto& p : UnitMeshes::Build(MeshShape::Wedge)) {
    if (p.position.z < -0.49f) backTop = std::max(backTop, p.position.y);
    if (p.position.z > 0.49f) frontTop = std::max(frontTop, p.position.y);
  }
  EXPECT_FLOAT_EQ(backTop, 0.5f);
  EXPECT_FLOAT_EQ(frontTop, -0.5f);
}

TEST(UnitMeshesShapeTest, ConeTipIsUp) {
  int atTip = 0;
  for (const auto& p : UnitMeshes::Build(MeshShape::Cone))
    if (p.position.y > 0.49f) {
      EXPECT_NEAR(glm::length(Vec2(p.position.x, p.position.z)), 0.f, 1e-5f);
      ++atTip;
    }
  // Vertices are not shared between triangles, so the tip appears once for each side face.
  EXPECT_EQ(atTip, UnitMeshes::kRoundSegments);
}

INSTANTIATE_TEST_SUITE_P(Shapes, UnitMeshesTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });
