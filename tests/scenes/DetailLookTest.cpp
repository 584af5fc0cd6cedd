// A part on the board carries the model of its own level, as authored in the content, and no
// other: the parts loaded from the record, a bought one and a merged one alike.
#include "engine/core/Scene.h"
#include "engine/view/MeshRenderer.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/storage/PlayerData.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/content/ModelBuilder.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ShippedConfigs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::GameSceneFixture;
using testing_support::ShippedConfigs;

struct Piece {
  std::string path;
  int shape;
  engine::Color color;
  bool operator==(const Piece&) const = default;
};

void Collect(const engine::SceneNode& node, const std::string& path, std::vector<Piece>& out) {
  if (const auto* mesh = node.GetComponent<engine::MeshRenderer>())
    out.push_back({path, static_cast<int>(mesh->shape), mesh->color});
  for (size_t i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i), path + "/" + node.Child(i).Name(), out);
}

// The model the content authors for `level`, built on its own.
std::vector<Piece> Authored(int level) {
  const auto& look = ShippedConfigs().content.details.levels.at(static_cast<size_t>(level));
  engine::Scene scratch;
  engine::SceneNode& root = scratch.CreateNode("Level");
  scenes::content::BuildParts(root, look.parts, look.color);
  std::vector<Piece> out;
  Collect(root, "", out);
  return out;
}

void ExpectLookOfItsLevel(const Plugins::Code::Merge::Detail& detail) {
  SCOPED_TRACE("a part of Lv." + std::to_string(detail.Level() + 1));
  ASSERT_FALSE(detail.levelToMeshes.empty());
  ASSERT_TRUE(detail.meshesHolder);
  for (const auto& entry : detail.levelToMeshes) {
    if (entry.level == detail.Level()) {
      ASSERT_TRUE(entry.mesh);
      EXPECT_EQ(entry.mesh->Parent(), detail.meshesHolder.Get());
      std::vector<Piece> shown;
      Collect(*entry.mesh, "", shown);
      EXPECT_TRUE(entry.mesh->ActiveSelf());
      EXPECT_FALSE(shown.empty());
      EXPECT_EQ(shown, Authored(entry.level));
    } else if (entry.mesh) {
      EXPECT_FALSE(entry.mesh->ActiveSelf()) << "Lv." << entry.level + 1;
      EXPECT_EQ(entry.mesh->ChildCount(), 0u) << "Lv." << entry.level + 1;
    }
  }
  // Nothing else under the holder: the models of the other levels are not built at all.
  std::vector<Piece> all;
  Collect(*detail.meshesHolder, "", all);
  EXPECT_EQ(all.size(), Authored(detail.Level()).size());
}

}  // namespace

TEST(DetailLook, LoadedBoughtAndMergedPartsCarryTheModelOfTheirLevelOnly) {
  const int top = testing_support::ShippedTopDetailLevel();
  ASSERT_GE(top, 3);
  Plugins::Code::User::PlayerData data;
  data.Money = 1000.0;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details.emplace();
  data.DetailsInTrash.emplace();
  // Two of Lv.3 to merge, and the top level beside them.
  data.Details->push_back({{0, 0, 0}, 2});
  data.Details->push_back({{0, 0, 1}, 2});
  data.Details->push_back({{0, 0, 2}, top});
  GameSceneFixture::Options options;
  options.storedRecord = PersistentStorage::ToJson(data);
  GameSceneFixture game(options);
  game.Step(2);
  ASSERT_TRUE(game.ClickBuy());
  game.Step(2);
  ASSERT_TRUE(game.Drag({0, 0}, scenes::DragTarget::Cell(0, 1)));
  game.Step(2);
  ASSERT_EQ(game.LevelAt(0, 1), 3) << "merged";

  std::vector<int> levels;
  for (const auto& slot : game.Grid().Slots())
    if (const auto* detail = slot->Detail()) {
      levels.push_back(detail->Level());
      ExpectLookOfItsLevel(*detail);
    }
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels, (std::vector<int>{0, 3, top}));
}
