/*
 * Builds each unit shape as a plain list of triangles, three vertices apiece and no index list.
 * Build picks a builder by shape, and every builder emits its faces through Tri, directly or by
 * way of QuadFace. Tri derives the normal from the vertex order, so reordering a face's corners
 * flips its lighting as well as its winding. Nothing is cached: each call computes the vertices
 * again.
 */
#include "engine/render/UnitMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// Appends one flat triangle with the face normal (b - a) x (c - a); callers list the
// vertices so that it points out of the shape.
void Tri(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  // A triangle without area gets an upward normal instead of a division by zero.
  n = len > 0.f ? n / len : Vec3(0.f, 1.f, 0.f);
  out.push_back({a, n});
  out.push_back({b, n});
  out.push_back({c, n});
}

// Splits along the a-c diagonal. The corners must go round the edge in order and lie in one plane,
// or the two halves get different normals.
void QuadFace(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  Tri(out, a, b, c);
  Tri(out, a, c, d);
}

// Six faces of two triangles give 36 vertices.
std::vector<MeshVertex> Box() {
  std::vector<MeshVertex> v;
  const float h = 0.5f;
  // Each face listed so that (b - a) x (c - a) points out of the box.
  QuadFace(v, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});        // +x
  QuadFace(v, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});    // -x
  QuadFace(v, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});        // +y
  QuadFace(v, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});    // -y
  QuadFace(v, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});        // +z
  QuadFace(v, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});    // -z
  return v;
}

// The angle runs from +x toward +z: with 16 segments, i = 4 is a quarter turn and lands on +z. An
// i equal to the segment count comes back to the start, up to float rounding, which closes the
// last side.
Vec3 Ring(int i, float y, float radius) {
  const float a = 6.2831853f * static_cast<float>(i) / UnitMeshes::kRoundSegments;
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

std::vector<MeshVertex> Cylinder() {
  std::vector<MeshVertex> v;
  const int n = UnitMeshes::kRoundSegments;
  for (int i = 0; i < n; ++i) {
    const Vec3 b0 = Ring(i, -0.5f, 0.5f), b1 = Ring(i + 1, -0.5f, 0.5f);
    const Vec3 t0 = Ring(i, 0.5f, 0.5f), t1 = Ring(i + 1, 0.5f, 0.5f);
    QuadFace(v, b0, t0, t1, b1);
    // The top cap takes its ring points in the opposite order to the bottom cap, so one normal
    // points up and the other down.
    Tri(v, {0.f, 0.5f, 0.f}, t1, t0);
    Tri(v, {0.f, -0.5f, 0.f}, b0, b1);
  }
  return v;
}

std::vector<MeshVertex> Cone() {
  std::vector<MeshVertex> v;
  const int n = UnitMeshes::kRoundSegments;
  const Vec3 tip{0.f, 0.5f, 0.f};
  for (int i = 0; i < n; ++i) {
    const Vec3 b0 = Ring(i, -0.5f, 0.5f), b1 = Ring(i + 1, -0.5f, 0.5f);
    // Each side is a single triangle with one normal, so the cone looks faceted.
    Tri(v, b0, tip, b1);
    Tri(v, {0.f, -0.5f, 0.f}, b0, b1);
  }
  return v;
}

std::vector<MeshVertex> Wedge() {
  // Full height along the back (-z) edge, sloping down to the bottom at +z.
  std::vector<MeshVertex> v;
  const float h = 0.5f;
  QuadFace(v, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});    // bottom
  QuadFace(v, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});    // back
  // The slope's normal comes out as (0, 0.707, 0.707), halfway between up and +z.
  QuadFace(v, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, -h});      // slope
  Tri(v, {h, -h, -h}, {h, h, -h}, {h, -h, h});                        // +x side
  Tri(v, {-h, -h, h}, {-h, h, -h}, {-h, -h, -h});                     // -x side
  return v;
}

std::vector<MeshVertex> Sphere() {
  // The golden ratio, which makes all edges of the icosahedron below equally long.
  const float t = (1.f + std::sqrt(5.f)) * 0.5f;
  std::vector<Vec3> p = {{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  // Points stay on a sphere of radius 1 until the halving at the end brings them to 0.5.
  for (auto& q : p) q = glm::normalize(q);
  std::vector<std::array<int, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                           {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                           {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                           {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // One subdivision: 80 faces, round enough for a low-poly look.
  std::map<std::pair<int, int>, int> mid;
  // Returns the index of an edge's midpoint, creating it on first use. Ordering the pair makes
  // 5-11 and 11-5 the same edge, so neighbouring faces share the point: 30 edges add 30 points to
  // the 12.
  auto middle = [&](int a, int b) {
    const auto key = std::minmax(a, b);
    if (auto it = mid.find(key); it != mid.end()) return it->second;
    // Normalizing lifts the midpoint onto the sphere; without it the smaller faces would lie flat
    // in the old ones.
    p.push_back(glm::normalize((p[static_cast<size_t>(a)] + p[static_cast<size_t>(b)]) * 0.5f));
    const int index = static_cast<int>(p.size()) - 1;
    mid[key] = index;
    return index;
  };
  std::vector<std::array<int, 3>> fine;
  for (const auto& f : faces) {
    const int a = middle(f[0], f[1]), b = middle(f[1], f[2]), c = middle(f[2], f[0]);
    // Three corner triangles and a middle one replace each face, all keeping its winding.
    fine.push_back({f[0], a, c});
    fine.push_back({f[1], b, a});
    fine.push_back({f[2], c, b});
    fine.push_back({a, b, c});
  }
  std::vector<MeshVertex> v;
  for (const auto& f : fine) {
    // The sum of the corners points from the origin through the face, so its dot product with the
    // normal tells outward from inward.
    const Vec3 a = p[static_cast<size_t>(f[0])] * 0.5f, b = p[static_cast<size_t>(f[1])] * 0.5f,
               c = p[static_cast<size_t>(f[2])] * 0.5f;
    // The icosahedron table winds the other way round; keep normals pointing outward.
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.f)
      Tri(v, a, c, b);
    else
      Tri(v, a, b, c);
  }
  return v;
}

// Lies flat at y = 0 with its single face pointing up.
std::vector<MeshVertex> Quad() {
  std::vector<MeshVertex> v;
  const float h = 0.5f;
  QuadFace(v, {-h, 0.f, -h}, {-h, 0.f, h}, {h, 0.f, h}, {h, 0.f, -h});
  return v;
}

}  // namespace

std::vector<MeshVertex> UnitMeshes::Build(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return Box();
    case MeshShape::Cylinder: return Cylinder();
    case MeshShape::Wedge: return Wedge();
    case MeshShape::Sphere: return Sphere();
    case MeshShape::Cone: return Cone();
    case MeshShape::Quad: return Quad();
  }
  // Reached only by a value outside the cases above, which is drawn as a box.
  return Box();
}

}  // namespace engine
