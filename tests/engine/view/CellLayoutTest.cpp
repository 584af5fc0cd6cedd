#include "engine/core/Scene.h"
#include "engine/view/CellLayout.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": (" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << ","
                                       << b.y << "," << b.z << ")";
}

}  // namespace

TEST(CellLayoutTest, CellCentresFollowAMovedAndRotatedGridNode) {
  Scene scene;
  SceneNode& board = scene.CreateNode("Board");
  board.SetPosition({5.f, 1.f, 3.f});
  board.SetEulerAngles({0.f, 90.f, 0.f});
  auto& grid = board.AddComponent<CellLayout>();
  grid.SetCellSize({2.f, 1.f, 1.5f});
  grid.cellGap = {0.5f, 0.f, 0.25f};

  // The first cell's centre is half a cell along each local axis from the node.
  ExpectNear(grid.GetCellCenterWorld({0, 0, 0}),
             board.Position() + board.Right() * 1.f + board.Up() * 0.5f + board.Forward() * 0.75f, "cell 0,0,0");
  // Neighbours are one pitch (cell plus gap) apart along the node's own axes.
  const Vec3i base(2, 0, 1);
  ExpectNear(grid.GetCellCenterWorld(base + Vec3i(1, 0, 0)) - grid.GetCellCenterWorld(base), board.Right() * 2.5f, "x step");
  ExpectNear(grid.GetCellCenterWorld(base + Vec3i(0, 0, 1)) - grid.GetCellCenterWorld(base), board.Forward() * 1.75f,
             "z step");
  ExpectNear(board.Right(), Vec3(0.f, 0.f, -1.f), "a quarter turn about y maps +x to -z");
}

TEST(CellLayoutTest, WorldToCellFindsTheCellOfEveryPointInside) {
  Scene scene;
  SceneNode& parent = scene.CreateNode("Workshop");
  parent.SetPosition({-2.f, 0.f, 7.f});
  parent.SetEulerAngles({0.f, 30.f, 0.f});
  SceneNode& board = scene.CreateNode("Board", &parent);
  board.SetLocalPosition({1.f, 0.2f, -1.f});
  board.SetLocalEulerAngles({0.f, -75.f, 0.f});
  auto& grid = board.AddComponent<CellLayout>();
  grid.SetCellSize({1.2f, 1.f, 0.8f});
  grid.cellGap = {0.1f, 0.f, 0.1f};

  for (int x = -2; x <= 4; ++x)
    for (int z = -1; z <= 3; ++z) {
      const Vec3i cell(x, 0, z);
      const Vec3 centre = grid.GetCellCenterWorld(cell);
      EXPECT_EQ(grid.WorldToCell(centre), cell);
      // Near the cell's corners, still inside it.
      for (float dx : {-0.55f, 0.55f})
        for (float dz : {-0.35f, 0.35f}) {
          const Vec3 p = centre + board.Right() * dx + board.Forward() * dz;
          EXPECT_EQ(grid.WorldToCell(p), cell) << x << "," << z << " offset " << dx << "," << dz;
        }
    }
  // Just past the cell's far edge (its gap included) is the next cell.
  const Vec3 nextEdge = grid.GetCellCenterWorld({0, 0, 0}) + board.Right() * (0.6f + 0.1f + 0.01f);
  EXPECT_EQ(grid.WorldToCell(nextEdge), Vec3i(1, 0, 0));
}
