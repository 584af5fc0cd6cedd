// The merge board driven as a player drives it: details picked by a drag that starts on them,
// let go over cells, beside the board, on the weapon; and the saved board, good and bad.
#include "game/merge/WorkshopTestScene.h"

#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace roadmerge_test {
namespace {

using engine::Vec3i;

class DetailGridTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
  std::unique_ptr<WorkshopScene> w;

  WorkshopScene& Start(WorkshopOptions options = {}) {
    w = std::make_unique<WorkshopScene>(*store, options);
    w->Frames();
    return *w;
  }
  void Restart(bool quit, WorkshopOptions options = {}) {
    w->skipQuit = !quit;
    w.reset();
    Start(options);
  }
  void Store(const U::PlayerData& data) { store->SetString("PlayerStorageObject", PersistentStorage::ToJson(data)); }
  U::PlayerData Stored() { return w->Stored(*store); }
  std::vector<int> FreeCounts;
  void RecordFreeCounts() {
    w->grid->FreeSlotsChanged.Add([this](int n) { FreeCounts.push_back(n); });
  }
};

TEST_F(DetailGridTest, NewDetailsFillTheFirstFreeCellInSlotOrder) {
  Start();
  ASSERT_EQ(w->grid->SlotsCount(), 12);
  EXPECT_EQ(w->grid->FreeSlotsCount(), 12);
  const auto& slots = w->grid->Slots();
  // x-major: the smallest x first, then the smallest z within the column.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(slots[i]->GridPosition(), Vec3i(i / 4, 0, i % 4)) << i;
  RecordFreeCounts();
  for (int i = 0; i < 5; ++i) w->grid->CreateDetailFirstLevel();
  EXPECT_EQ(FreeCounts, (std::vector<int>{11, 10, 9, 8, 7}));
  for (int i = 0; i < 5; ++i) {
    ASSERT_FALSE(slots[i]->IsFree());
    // The detail stands at its cell's centre.
    EXPECT_EQ(slots[i]->Detail()->Node().Position(), slots[i]->WorldPosition());
  }
  EXPECT_TRUE(slots[5]->IsFree());
  // A full board takes nothing and reports nothing.
  for (int i = 0; i < 7; ++i) w->grid->CreateDetailWithLevel(2);
  FreeCounts.clear();
  w->grid->CreateDetailWithLevel(1);
  EXPECT_TRUE(FreeCounts.empty());
  EXPECT_EQ(w->grid->FreeSlotsCount(), 0);
}

TEST_F(DetailGridTest, DraggingOntoAnEqualDetailMergesIntoTheTargetCell) {
  Start();
  w->grid->CreateDetailWithLevel(2);  // (0,0,0)
  w->grid->CreateDetailWithLevel(2);  // (0,0,1)
  w->grid->CreateDetailWithLevel(4);  // (0,0,2)
  RecordFreeCounts();
  w->DragCellToCell(0, 0, 0, 1);
  EXPECT_EQ(w->LevelAt(0, 0), -100);
  EXPECT_EQ(w->LevelAt(0, 1), 3);
  // Take of the dragged cell, take of the target, put of the merged detail.
  EXPECT_EQ(FreeCounts, (std::vector<int>{10, 11, 10}));
  w->Frames();
  // The two merged details are gone once the frame ends.
  EXPECT_EQ(w->grid->detailHolder->ChildCount(), 2u);
}

TEST_F(DetailGridTest, MovesSendBacksAndRefusedMerges) {
  struct Case {
    const char* name;
    int movingLevel, otherLevel;
    Vec3i target;        // where the finger lets go (a cell), or (-9) for beside the board
    Vec3i expectedCell;  // where the dragged detail ends
    bool raises;         // a cell changed (a drop on the board always puts)
  };
  const Case cases[] = {
      {"free cell", 1, 3, Vec3i(2, 0, 3), Vec3i(2, 0, 3), true},
      {"own cell", 1, 3, Vec3i(0, 0, 0), Vec3i(0, 0, 0), true},
      {"other level", 1, 3, Vec3i(0, 0, 1), Vec3i(0, 0, 0), true},
      {"both at the highest level", kLevels - 1, kLevels - 1, Vec3i(0, 0, 1), Vec3i(0, 0, 0), true},
      {"beside the board", 1, 1, Vec3i(-9), Vec3i(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.reset();
    store = engine::PreferenceStore::InMemory();
    Start();
    w->grid->CreateDetailWithLevel(c.movingLevel);  // (0,0,0)
    w->grid->CreateDetailWithLevel(c.otherLevel);   // (0,0,1)
    FreeCounts.clear();
    RecordFreeCounts();
    const engine::Vec3 to = c.target == Vec3i(-9) ? w->OffBoardPoint()
                                                  : WorkshopScene::SurfacePoint(w->SlotAt(c.target.x, c.target.z).WorldPosition());
    w->DragCell(0, 0, to);
    EXPECT_EQ(w->LevelAt(c.expectedCell.x, c.expectedCell.z), c.movingLevel);
    EXPECT_EQ(w->SlotAt(c.expectedCell.x, c.expectedCell.z).Detail()->Node().Position(),
              w->SlotAt(c.expectedCell.x, c.expectedCell.z).WorldPosition());
    EXPECT_EQ(w->LevelAt(0, 1), c.otherLevel);
    EXPECT_EQ(w->grid->FreeSlotsCount(), 10);
    EXPECT_EQ(!FreeCounts.empty(), c.raises);
  }
}

TEST_F(DetailGridTest, WeaponTakesHigherLevelsAndRefusesTheRest) {
  Start();
  w->weapon->level = 1;
  w->grid->CreateDetailWithLevel(1);  // (0,0,0): the weapon's own level
  w->grid->CreateDetailWithLevel(3);  // (0,0,1): skips level 2
  RecordFreeCounts();
  w->DragCell(0, 0, w->WeaponPoint());
  EXPECT_EQ(w->weapon->calls, 1);
  EXPECT_EQ(w->LevelAt(0, 0), 1);  // refused: back in its cell, nothing raised
  EXPECT_EQ(w->SlotAt(0, 0).Detail()->Node().Position(), w->SlotAt(0, 0).WorldPosition());
  EXPECT_TRUE(FreeCounts.empty());
  w->DragCell(0, 1, w->WeaponPoint());
  EXPECT_EQ(w->weapon->level, 3);
  EXPECT_TRUE(w->SlotAt(0, 1).IsFree());
  EXPECT_EQ(FreeCounts, (std::vector<int>{11}));
  w->Frames();
  EXPECT_EQ(w->grid->detailHolder->ChildCount(), 1u);
}

TEST_F(DetailGridTest, ADropTargetThatTakesNothingLeavesTheDropToTheBoard) {
  Start();
  w->grid->CreateDetailWithLevel(2);
  // A collider on a drop layer without an upgradable or a box, hanging in the line of sight
  // of cell (2,0,3), half way to the camera.
  const engine::Vec3 cell = WorkshopScene::SurfacePoint(w->SlotAt(2, 3).WorldPosition());
  const engine::Vec3 eye = w->Camera().Node().Position();
  engine::SceneNode& plinth = w->scene.CreateNode("Plinth");
  plinth.SetLayer(L::Weapon);
  plinth.SetPosition(cell + (eye - cell) * 0.5f);
  plinth.AddComponent<engine::BoxCollider>(engine::Vec3(0.6f, 0.2f, 0.6f));
  w->Frames();
  const auto hit = w->scene.Service<engine::PhysicsWorld>().Raycast(w->Camera().ScreenPointToRay(w->Screen(cell)), 1000.f,
                                                                    engine::PhysicsLayerMask::Of({L::Weapon}));
  ASSERT_TRUE(hit && hit->node == &plinth);  // the drop ray meets it
  w->DragCellToCell(0, 0, 2, 3);
  EXPECT_EQ(w->LevelAt(2, 3), 2);
  EXPECT_TRUE(w->SlotAt(0, 0).IsFree());
}

TEST_F(DetailGridTest, AnyDragDistanceWithoutASurfaceHitTestsTheOwnCell) {
  Start();
  w->grid->CreateDetailWithLevel(0);
  RecordFreeCounts();
  // Press on the detail and move high into the sky, where the drag ray finds no surface.
  const engine::Vec2 a = w->Screen(w->DetailTop(0, 0));
  w->Pointer().PointerDown(a);
  w->Frames();
  w->Pointer().PointerMove(engine::Vec2(a.x, 955.f));
  w->Frames();
  w->Pointer().PointerUp(engine::Vec2(a.x, 955.f));
  w->Frames();
  EXPECT_EQ(w->LevelAt(0, 0), 0);
  EXPECT_EQ(FreeCounts, (std::vector<int>{11}));  // put back into its own cell
}

TEST_F(DetailGridTest, HasMovesLooksAtLevelsOnlyOnAFullBoard) {
  engine::LogCapture log;
  Start();
  for (int i = 0; i < 11; ++i) w->grid->CreateDetailWithLevel(i);
  EXPECT_TRUE(w->grid->HasMoves());  // one free cell
  w->grid->CreateDetailWithLevel(20);
  EXPECT_FALSE(w->grid->HasMoves());
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "HasMoves: false"), 1);
  // An equal pair formed with the last slot counts, even at levels that cannot merge.
  w->SlotAt(2, 3).Take();
  w->grid->CreateDetailWithLevel(10);
  EXPECT_TRUE(w->grid->HasMoves());
}

TEST_F(DetailGridTest, CellsOutsideTheBoardAndDropsOnThem) {
  engine::LogCapture log;
  Start();
  EXPECT_TRUE(w->grid->IsOnGrid(Vec3i(0, 5, 0)));
  EXPECT_FALSE(w->grid->IsOnGrid(Vec3i(-1, 0, 0)));
  EXPECT_FALSE(w->grid->IsOnGrid(Vec3i(3, 0, 0)));
  EXPECT_FALSE(w->grid->IsOnGrid(Vec3i(0, 0, 4)));
  EXPECT_EQ(w->grid->GetGridPosition(engine::Vec3(1.5f, 3.f, 2.5f)), Vec3i(1, 0, 2));
  // TryDrop where no cell is: "Slot Null", the detail stays where it was put.
  w->grid->CreateDetailWithLevel(0);
  M::Detail* d = w->SlotAt(0, 0).Detail();
  d->Node().SetPosition(engine::Vec3(-5.f, 0.1f, 0.f));
  w->grid->TryDrop(*d);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Slot Null"), 1);
  EXPECT_EQ(d->Node().Position(), engine::Vec3(-5.f, 0.1f, 0.f));
  EXPECT_EQ(d->Slot(), &w->SlotAt(0, 0));
}

TEST_F(DetailGridTest, DetailShowsOnlyTheMeshOfItsLevelAndItsLabel) {
  Start();
  w->grid->CreateDetailWithLevel(0);
  w->grid->CreateDetailWithLevel(kLevels);  // above the highest mesh
  M::Detail* first = w->SlotAt(0, 0).Detail();
  EXPECT_EQ(first->text->Text(), "Lv.1");
  EXPECT_EQ(first->MaxLevel(), kLevels - 1);
  for (const auto& entry : first->levelToMeshes) EXPECT_EQ(entry.mesh->ActiveSelf(), entry.level == 0);
  M::Detail* above = w->SlotAt(0, 1).Detail();
  EXPECT_EQ(above->text->Text(), "Lv.9");
  for (const auto& entry : above->levelToMeshes) EXPECT_FALSE(entry.mesh->ActiveSelf());
}

// --- the saved board ------------------------------------------------------------------

TEST_F(DetailGridTest, EveryCellChangeReachesTheStoreWithoutTheQuitStep) {
  Start({.money = 100});
  w->ClickUI(w->buyButton->Node());
  w->ClickUI(w->buyButton->Node());
  w->DragCellToCell(0, 0, 0, 1);  // merge into (0,0,1)
  w->grid->CreateDetailWithLevel(3);
  w->DragCell(0, 0, w->BoxPoint());  // the level-3 detail into the box
  // The run ends here without the quit step (a crash, a phone killing the app).
  Restart(/*quit=*/false);
  EXPECT_EQ(w->Board(), (std::vector<std::optional<int>>{std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt,
                                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                         std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(Stored().Money, 100.f - 10.f - 15.f);
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{3});
  // Taking it back out, again without quitting: exactly one level-3 detail, none in the box.
  w->box->OnPointerClick({});
  w->Frames();
  w->DisplayedEntries().at(0)->button->OnClick.Raise();
  Restart(/*quit=*/false);
  EXPECT_EQ(w->LevelAt(0, 0), 3);
  EXPECT_EQ(w->LevelAt(0, 1), 1);
  EXPECT_EQ(w->grid->FreeSlotsCount(), 10);
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{});
  EXPECT_TRUE(w->DisplayedEntries().empty());
}

TEST_F(DetailGridTest, TheStoreHoldsTheNewBoardAtTheEndOfTheFrameOfTheChange) {
  Start();
  w->grid->CreateDetailWithLevel(2);
  w->Frames();  // the store's end-of-frame commit follows the board's write
  const auto details = Stored().Details.value();
  ASSERT_EQ(details.size(), 12u);
  EXPECT_EQ(details[0].GridPosition, Vec3i(0, 0, 0));
  EXPECT_EQ(details[0].DetailLevel, 2);
  EXPECT_EQ(details[1].GridPosition, Vec3i(0, 0, 1));
  EXPECT_FALSE(details[1].DetailLevel.has_value());
}

TEST_F(DetailGridTest, QuittingWithAnEmptyBoardWritesEveryCellWithoutALevel) {
  Start();
  w->scene.Quit();
  const auto details = Stored().Details.value();
  ASSERT_EQ(details.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(details[i].GridPosition, Vec3i(i / 4, 0, i % 4));
    EXPECT_FALSE(details[i].DetailLevel.has_value());
  }
}

TEST_F(DetailGridTest, BadSavedBoardsLoadWithoutACrash) {
  engine::LogCapture log;
  U::PlayerData data;
  data.Details = std::vector<U::PlayerData::SlotData>{
      {Vec3i(1, 0, 1), 3},
      {Vec3i(7, 0, 0), 2},       // outside the board: ignored
      {Vec3i(0, 0, 0), 2},       // listed twice: the first entry counts
      {Vec3i(0, 0, 0), 5},
      {Vec3i(2, 0, 3), 99},      // above the highest level: played at it, kept on disk
      {Vec3i(2, 0, 2), -1},      // below 0: repaired to 0
      {Vec3i(1, 0, 2), std::nullopt},
      {Vec3i(1, 5, 3), 4},       // another y: matches no cell
  };
  Store(data);
  Start();
  EXPECT_EQ(w->LevelAt(1, 1), 3);
  EXPECT_EQ(w->LevelAt(0, 0), 2);
  const int highest = w->grid->MaxLevel();
  EXPECT_EQ(w->LevelAt(2, 3), highest);
  EXPECT_EQ(w->LevelAt(2, 2), 0);
  EXPECT_EQ(w->LevelAt(1, 2), -100);
  EXPECT_EQ(w->LevelAt(1, 3), -100);
  EXPECT_EQ(w->grid->FreeSlotsCount(), 8);
  for (const auto& entry : w->SlotAt(2, 3).Detail()->levelToMeshes)
    EXPECT_EQ(entry.mesh->ActiveSelf(), entry.level == highest) << "the repaired detail is seen";
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Details level: 99 -> " + std::to_string(highest)), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Details level: -1 -> 0"), 1);
  // Loading writes nothing back. A level above the content's highest is more than this content
  // has (a smaller assets folder), not a fault of the record: no change of the run writes the
  // record, so the stored board keeps its 99 (and the rest as it was).
  EXPECT_EQ(Stored().Details->size(), data.Details->size());
  w->grid->CreateDetailFirstLevel();
  EXPECT_EQ(Stored().Details, data.Details);
  // A level above every mesh (made in play) merges with nothing, not even its equal.
  w->grid->CreateDetailWithLevel(99);
  w->grid->CreateDetailWithLevel(99);
  M::Slot* first = &w->SlotAt(0, 2);
  M::Slot* twin = &w->SlotAt(0, 3);
  ASSERT_EQ(first->Detail()->Level(), 99);
  ASSERT_EQ(twin->Detail()->Level(), 99);
  w->Drag(twin->WorldPosition() + engine::Vec3(0.f, 0.6f, 0.f), WorkshopScene::SurfacePoint(first->WorldPosition()));
  EXPECT_EQ(first->Detail()->Level(), 99);
  ASSERT_NE(twin->Detail(), nullptr);
  EXPECT_EQ(twin->Detail()->Level(), 99);
}

TEST_F(DetailGridTest, AStoredRecordWithoutTheBoardStartsEmpty) {
  store->SetString("PlayerStorageObject", R"({"Money":5.0})");
  Start();
  EXPECT_EQ(w->grid->FreeSlotsCount(), 12);
}

}  // namespace
}  // namespace roadmerge_test
