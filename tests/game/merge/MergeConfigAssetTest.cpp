// The authored MergeConfig asset: the layers its masks name are the ones the drag and the drop
// need.
#include "game/base/PhysicsLayers.h"
#include "game/merge/MergeConfig.h"
#include "scenes/GameConfigs.h"

#include <gtest/gtest.h>

namespace {

namespace L = Plugins::Code::PhysicsLayers;

TEST(MergeConfigAssetTest, MasksNameTheDragSurfacesAndTheDropTargets) {
  const auto configs = scenes::GameConfigs::Load(std::filesystem::path(ROADMERGE_SOURCE_DIR) / "assets");
  // A dragged detail follows the table and, beyond it, the road up to the car.
  EXPECT_EQ(configs.merge.DraggableMask(), engine::PhysicsLayerMask::Of({L::DragSurface, L::Road}));
  EXPECT_EQ(configs.merge.DropMask(), engine::PhysicsLayerMask::Of({L::Car, L::Weapon, L::DetailBox}));
  EXPECT_GT(configs.merge.ShakeTime(), 0.f);
}

}  // namespace
