// The detail box and its panel, driven by pointer input: storing a detail by dropping it on
// the box, opening the panel by a tap, taking entries back, closing; and what the record
// holds after each step.
#include "game/merge/WorkshopTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace roadmerge_test {
namespace {

class DetailBoxTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
  std::unique_ptr<WorkshopScene> w;
  int opens = 0, closes = 0;

  WorkshopScene& Start(WorkshopOptions options = {}) {
    w = std::make_unique<WorkshopScene>(*store, options);
    w->view->OnOpen.Add([this] { ++opens; });
    w->view->OnClose.Add([this] { ++closes; });
    w->Frames();
    return *w;
  }
  void StoreTrash(std::vector<int32_t> levels) {
    U::PlayerData data;
    data.Details.emplace();
    data.DetailsInTrash = std::move(levels);
    store->SetString("PlayerStorageObject", PersistentStorage::ToJson(data));
  }
  U::PlayerData Stored() { return w->Stored(*store); }
  void TapBox() { w->Click(w->Screen(w->BoxPoint())); }
  void Open() {
    TapBox();
    w->Frames();  // the panel lays its entries out
  }
  void ClickEntry(UI::DetailUIView& e) { w->ClickUI(e.Node()); }
};

TEST_F(DetailBoxTest, DroppingADetailOnTheBoxStoresItAndFreesItsCell) {
  Start();
  w->grid->CreateDetailWithLevel(1);
  w->grid->CreateDetailWithLevel(0);
  std::vector<int> counts;
  w->grid->FreeSlotsChanged.Add([&](int n) { counts.push_back(n); });
  w->DragCell(0, 0, w->BoxPoint());
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{1});
  EXPECT_TRUE(w->SlotAt(0, 0).IsFree());
  EXPECT_EQ(counts, std::vector<int>{11});
  ASSERT_EQ(w->DisplayedEntries().size(), 1u);
  EXPECT_EQ(w->DisplayedEntries()[0]->levelText->Text(), "Lv.2");
  // The panel stays closed until the box is tapped.
  EXPECT_FALSE(w->view->IsOpen());
  EXPECT_EQ(opens, 0);
}

TEST_F(DetailBoxTest, RoundTripThroughThePanel) {
  Start();
  EXPECT_FALSE(w->view->IsOpen());
  EXPECT_FALSE(w->blocker->ActiveSelf());
  EXPECT_EQ(closes, 0);  // the panel hid itself at creation, before this test listened
  w->grid->CreateDetailWithLevel(2);
  w->grid->CreateDetailWithLevel(0);
  w->DragCell(0, 0, w->BoxPoint());
  Open();
  EXPECT_TRUE(w->view->IsOpen());
  EXPECT_TRUE(w->blocker->ActiveSelf());
  EXPECT_EQ(opens, 1);
  // While the panel is open the blocker keeps the finger off the board.
  w->DragCell(0, 1, w->BoxPoint());
  EXPECT_EQ(w->LevelAt(0, 1), 0);
  int clicked = 0;
  UI::DetailUIView* entry = w->view->GetFirstDetail();
  ASSERT_NE(entry, nullptr);
  entry->OnClickEvent.Add([&] { ++clicked; });
  ClickEntry(*entry);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(w->LevelAt(0, 0), 2);  // back in the first free cell
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{});
  EXPECT_EQ(w->view->GetFirstDetail(), nullptr);
  // Its last entry taken, the empty panel closes by itself rather than cover the board.
  EXPECT_FALSE(w->view->IsOpen());
  EXPECT_FALSE(w->blocker->ActiveSelf());
  EXPECT_EQ(closes, 1);
  w->Frames();
  EXPECT_TRUE(w->DisplayedEntries().empty());
}

TEST_F(DetailBoxTest, SeveralEntriesAreTakenInARowAndTheCloseButtonClosesAPanelThatStillHoldsSome) {
  StoreTrash({1, 3, 2});
  Start();
  Open();
  ASSERT_EQ(w->DisplayedLevels(), (std::vector<int>{1, 2, 3}));
  ClickEntry(*w->DisplayedEntries()[0]);
  w->Frames();
  ClickEntry(*w->DisplayedEntries()[0]);
  w->Frames();
  EXPECT_TRUE(w->view->IsOpen()) << "an entry is left";
  EXPECT_EQ(w->DisplayedLevels(), (std::vector<int>{3}));
  w->ClickUI(w->closeButton->Node());
  EXPECT_FALSE(w->view->IsOpen());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{3});
}

TEST_F(DetailBoxTest, RestoredEntriesShowSortedByLevelAndTheFirstAddedComesFirst) {
  StoreTrash({2, 0, 2});
  Start();
  const auto entries = w->view->Entries();  // order of adding
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(w->DisplayedLevels(), (std::vector<int>{0, 2, 2}));
  // The two level-2 entries keep their order of adding.
  EXPECT_EQ(w->DisplayedEntries()[1], entries[0]);
  EXPECT_EQ(w->DisplayedEntries()[2], entries[2]);
  EXPECT_EQ(w->view->GetFirstDetail(), entries[0]);
  // Restoring wrote nothing.
  EXPECT_EQ(Stored().DetailsInTrash, (std::vector<int32_t>{2, 0, 2}));
}

// The panel keeps its display order as entries come and go instead of sorting them again:
// after any mix of stores and takes the holder's children stand by level, equal levels in
// their order of adding, the panel's own answers agree with them, and the first entry added
// is the one the box lesson points at.
TEST_F(DetailBoxTest, DisplayOrderHoldsThroughAnyStoresAndTakes) {
  StoreTrash({3, 1, 3, 0, 5, 1});
  Start();
  std::vector<UI::DetailUIView*> added = w->view->Entries();  // the model, in order of adding
  ASSERT_EQ(added.size(), 6u);
  std::mt19937 random(7);
  for (int step = 0; step < 160; ++step) {
    SCOPED_TRACE(step);
    std::vector<UI::DetailUIView*> expected = added;
    std::stable_sort(expected.begin(), expected.end(), [](auto* a, auto* b) { return a->Level() < b->Level(); });
    if (!added.empty() && random() % 3 == 0) {
      UI::DetailUIView* taken = expected[random() % expected.size()];
      // A take with the board full keeps the part in the box (its button is locked then; a
      // press that reaches it anyway must not lose the part).
      const bool room = w->grid->FreeSlotsCount() > 0;
      taken->button->OnClick.Raise();  // as a tap on it does
      if (room) {
        std::erase(added, taken);
        std::erase(expected, taken);
      }
    } else {
      const int level = static_cast<int>(random() % 6);
      w->view->AddDetail(level);
      added.push_back(w->view->Entries().back());
      expected.insert(std::upper_bound(expected.begin(), expected.end(), level,
                                       [](int l, auto* e) { return l < e->Level(); }),
                      added.back());
    }
    if (step % 7 == 0) w->Frames();  // the taken ones leave the holder
    ASSERT_EQ(w->DisplayedEntries(), expected);
    EXPECT_EQ(w->view->DisplayedEntries(), expected);
    EXPECT_EQ(w->view->EntryCount(), expected.size());
    EXPECT_EQ(w->view->GetFirstDetail(), added.empty() ? nullptr : added.front());
    for (size_t i = 0; i < expected.size(); ++i)
      if (i == 0 || expected[i - 1]->Level() != expected[i]->Level()) {
        EXPECT_EQ(w->view->FirstIndexOfLevel(expected[i]->Level()), i);
      }
  }
}

// A card that shows four: the first four in display order are entries on it, the stored
// details behind them wait, and as entries are taken (or stored ahead of them) they come up
// and go down in display order; the first one added is handed out even while it waits.
TEST_F(DetailBoxTest, TheCardShowsTheFirstEntriesAndTheOthersComeUpInTurn) {
  StoreTrash({3, 1, 3, 0, 5, 1, 2});
  w = std::make_unique<WorkshopScene>(*store, WorkshopOptions{});
  w->view->shownEntries = 4;
  w->Frames();
  struct Model {
    int level;
    int added;
  };
  std::vector<Model> added;  // in order of adding
  int next = 0;
  for (int level : {3, 1, 3, 0, 5, 1, 2}) added.push_back({level, next++});
  auto card = [&] {
    std::vector<int> levels;
    for (auto* e : w->DisplayedEntries())
      if (e->Node().ActiveSelf()) levels.push_back(e->Level());
    return levels;
  };
  std::mt19937 random(11);
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(step);
    std::vector<Model> expected = added;
    std::stable_sort(expected.begin(), expected.end(), [](const Model& a, const Model& b) { return a.level < b.level; });
    std::vector<int> levels;
    for (const Model& m : expected) levels.push_back(m.level);
    ASSERT_EQ(w->view->DisplayedLevels(), levels);
    const std::vector<int> shown(levels.begin(), levels.begin() + std::min<size_t>(4, levels.size()));
    ASSERT_EQ(card(), shown);
    EXPECT_EQ(w->view->ShownCount(), shown.size());
    if (!added.empty()) {
      UI::DetailUIView* first = w->view->GetFirstDetail();
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->Level(), added.front().level);
      EXPECT_EQ(w->view->DisplayIndexOf(*first).has_value(), true);
    }
    if (!added.empty() && random() % 3 == 0) {
      const size_t k = random() % shown.size();  // only what the card shows can be tapped
      // Only while a cell is free (a full board keeps the part in the box): one is made free.
      if (w->grid->FreeSlotsCount() == 0) w->grid->GetNotFreeSlots().front()->Take();
      w->view->DisplayedEntry(k)->button->OnClick.Raise();
      const int taken = expected[k].added;
      std::erase_if(added, [&](const Model& m) { return m.added == taken; });
    } else {
      const int level = static_cast<int>(random() % 6);
      w->view->AddDetail(level);
      added.push_back({level, next++});
    }
    if (step % 5 == 0) w->Frames();
  }
}

// An entry that comes up onto the card takes the board's state as if it had listened all
// along: locked while no cell is free, free again with the next free cell.
TEST_F(DetailBoxTest, AnEntryComingUpIsLockedLikeTheOthers) {
  StoreTrash({0, 1, 2});
  w = std::make_unique<WorkshopScene>(*store, WorkshopOptions{});
  w->view->shownEntries = 2;
  w->Frames();
  for (int i = 0; w->grid->FreeSlotsCount() > 0; ++i) w->grid->CreateDetailWithLevel(5 + i % 3);
  auto card = w->DisplayedEntries();
  ASSERT_EQ(card.size(), 2u);
  EXPECT_FALSE(card[0]->button->Interactable());
  // A press that reaches a locked entry keeps its part in the box: the board has no cell.
  card[0]->button->OnClick.Raise();
  w->Frames();
  EXPECT_EQ(w->DisplayedEntries(), card);
  EXPECT_EQ(Stored().DetailsInTrash, (std::vector<int32_t>{0, 1, 2}));
  w->SlotAt(0, 0).Take();
  card[0]->button->OnClick.Raise();
  w->Frames();
  card = w->DisplayedEntries();
  ASSERT_EQ(card.size(), 2u);
  EXPECT_EQ(card[1]->Level(), 2) << "the one that waited came up";
  EXPECT_FALSE(card[1]->button->Interactable());
  w->SlotAt(1, 0).Take();
  EXPECT_TRUE(card[1]->button->Interactable());
}

TEST_F(DetailBoxTest, TakingAnEntryRemovesOneOccurrenceOfItsLevel) {
  StoreTrash({3, 1, 3});
  Start();
  Open();
  ASSERT_EQ(w->DisplayedLevels(), (std::vector<int>{1, 3, 3}));
  ClickEntry(*w->DisplayedEntries()[2]);
  EXPECT_EQ(Stored().DetailsInTrash, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(w->LevelAt(0, 0), 3);
  EXPECT_EQ(w->DisplayedLevels(), (std::vector<int>{1, 3}));
}

TEST_F(DetailBoxTest, EntriesLockWhileNoCellIsFree) {
  StoreTrash({0, 1});
  Start();
  for (int i = 0; i < 11; ++i) w->grid->CreateDetailWithLevel(i + 2);
  Open();
  ASSERT_TRUE(w->view->IsOpen());
  auto entries = w->DisplayedEntries();
  ClickEntry(*entries[0]);  // fills the last cell
  EXPECT_EQ(w->grid->FreeSlotsCount(), 0);
  EXPECT_FALSE(entries[1]->button->Interactable());
  ClickEntry(*entries[1]);
  EXPECT_EQ(Stored().DetailsInTrash, std::vector<int32_t>{1});
  // A cell freed elsewhere unlocks it.
  w->SlotAt(2, 3).Take();
  EXPECT_TRUE(entries[1]->button->Interactable());
}

TEST_F(DetailBoxTest, TheBoxOpensOnlyWhileACellIsFree) {
  Start();
  for (int i = 0; i < 12; ++i) w->grid->CreateDetailWithLevel(i);
  TapBox();
  EXPECT_FALSE(w->view->IsOpen());
  EXPECT_FALSE(w->blocker->ActiveSelf());
  EXPECT_EQ(opens, 0);
  w->SlotAt(0, 0).Take();
  TapBox();
  EXPECT_TRUE(w->view->IsOpen());
  EXPECT_EQ(opens, 1);
}

TEST_F(DetailBoxTest, AnEntryWithoutAPictureIsNeverShownNorReturned) {
  StoreTrash({5, 1});
  Start({.picturedLevels = 2});
  EXPECT_EQ(w->view->GetFirstDetail()->Level(), 1);
  Open();
  w->Frames();
  EXPECT_EQ(w->DisplayedLevels(), std::vector<int>{1});
  EXPECT_EQ(Stored().DetailsInTrash, (std::vector<int32_t>{5, 1}));  // its level stays stored
}

TEST_F(DetailBoxTest, AnEmptyPanelHasNoFirstEntry) {
  Start();
  Open();
  EXPECT_TRUE(w->view->IsOpen());
  EXPECT_EQ(w->view->GetFirstDetail(), nullptr);
}

}  // namespace
}  // namespace roadmerge_test
