// The car's levels: replaying the saved level at start, stepping one level at a time on a
// drop, the accept rule, and a gap in the authored levels.
#include "game/merge/WorkshopTestScene.h"

#include <gtest/gtest.h>

namespace roadmerge_test {
namespace {

class CarUpgradeTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
  std::unique_ptr<WorkshopScene> w;
  std::vector<int> savedCarLevels;  // CarLevel of every record written

  WorkshopScene& Start(WorkshopOptions options = {}) {
    w = std::make_unique<WorkshopScene>(*store, options);
    w->Frames();
    return *w;
  }
  void StoreCarLevel(int level) {
    U::PlayerData data;
    data.Details.emplace();
    data.CarLevel = level;
    store->SetString("PlayerStorageObject", PersistentStorage::ToJson(data));
  }
  U::PlayerData Stored() { return w->Stored(*store); }
  bool Shown(int level) { return w->carParts[level]->ActiveSelf(); }
  // Where the left wheel stands against the left point of a level's body, once the shake
  // of the shown parts (the points' parents) has ended.
  void ExpectLeftWheelAt(int level) {
    w->Frames(30);
    const engine::Vec3 d = w->leftWheel->Position() - w->leftPoints[level]->Position();
    EXPECT_LT(glm::length(d), 1e-4f) << "level " << level;
  }
};

TEST_F(CarUpgradeTest, ANewCarShowsLevelZeroOnly) {
  Start();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->markers[i]->Level, i);  // sibling index, not the authored 99
  EXPECT_EQ(w->car->CurrentLevel(), 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(w->carStartPart->ActiveSelf());
  EXPECT_FALSE(Shown(1) || Shown(2) || Shown(3));
  EXPECT_EQ(w->carLabel->Text(), "Lv.1");
  ExpectLeftWheelAt(0);
}

TEST_F(CarUpgradeTest, UpgradeStepsThroughEveryLevelAndSavesEachStep) {
  Start();
  EXPECT_FALSE(w->car->Upgrade(0));
  EXPECT_FALSE(w->car->Upgrade(4));  // above the highest marker
  EXPECT_TRUE(w->car->Upgrade(2));
  EXPECT_EQ(Stored().CarLevel, 2);
  EXPECT_EQ(w->car->CurrentLevel(), 2);
  EXPECT_EQ(w->carLabel->Text(), "Lv.3");
  EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));
  EXPECT_FALSE(w->carStartPart->ActiveSelf());  // level 1 replaced it
  EXPECT_FALSE(Shown(3));
  ExpectLeftWheelAt(2);
  EXPECT_FALSE(w->car->Upgrade(2));
}

TEST_F(CarUpgradeTest, ARestartReplaysTheSavedLevels) {
  StoreCarLevel(2);
  Start();
  EXPECT_EQ(w->car->CurrentLevel(), 2);
  EXPECT_EQ(w->carLabel->Text(), "Lv.3");
  EXPECT_FALSE(w->carStartPart->ActiveSelf());  // shown by level 0, turned off by level 1
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(3));
  ExpectLeftWheelAt(2);
  // Replaying writes nothing.
  EXPECT_EQ(Stored().CarLevel, 2);
}

TEST_F(CarUpgradeTest, AGapInTheLevelsStopsTheStepsWhereItIs) {
  Start({.carMarkers = 5, .carGapAt = 3});  // markers at levels 0, 1, 2 and 4
  EXPECT_FALSE(w->car->Upgrade(4));
  EXPECT_EQ(w->car->CurrentLevel(), 2);
  EXPECT_EQ(Stored().CarLevel, 2);  // the steps taken stay saved
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(4));
  EXPECT_EQ(w->carLabel->Text(), "Lv.1");  // the label waits for an accepted upgrade
}

TEST_F(CarUpgradeTest, DetailsDroppedOnTheCar) {
  Start();
  w->grid->CreateDetailWithLevel(0);  // (0,0,0): the car's own level
  w->grid->CreateDetailWithLevel(3);  // (0,0,1)
  w->DragCell(0, 0, w->CarPoint());
  EXPECT_EQ(w->LevelAt(0, 0), 0);  // refused: back in its cell
  EXPECT_EQ(w->car->CurrentLevel(), 0);
  w->DragCell(0, 1, w->CarPoint());
  EXPECT_TRUE(w->SlotAt(0, 1).IsFree());
  EXPECT_EQ(w->car->CurrentLevel(), 3);
  EXPECT_EQ(Stored().CarLevel, 3);
  EXPECT_EQ(w->carLabel->Text(), "Lv.4");
  ExpectLeftWheelAt(3);
}

}  // namespace
}  // namespace roadmerge_test
