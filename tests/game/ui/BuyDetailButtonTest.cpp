// The buy button as a player sees it: its price, whether it can be pressed, and what a press
// buys, through pointer clicks on the real button.
#include "game/merge/WorkshopTestScene.h"

#include <gtest/gtest.h>

namespace roadmerge_test {
namespace {

class BuyDetailButtonTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
  std::unique_ptr<WorkshopScene> w;

  WorkshopScene& Start(WorkshopOptions options) {
    w = std::make_unique<WorkshopScene>(*store, options);
    w->Frames();
    return *w;
  }
  void Buy() { w->ClickUI(w->buyButton->Node()); }
};

TEST_F(BuyDetailButtonTest, BuyingUntilTheBoardIsFull) {
  Start({.money = 1000, .startDetailCost = 10, .additionalDetailCost = 5});
  EXPECT_EQ(w->priceText->Text(), "10");
  EXPECT_TRUE(w->buyButton->Interactable());
  float money = 1000.f;
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(w->buyButton->Interactable()) << i;
    Buy();
    money -= 10.f + 5.f * i;
    EXPECT_EQ(w->holder->PlayerData().Money, money);
    EXPECT_EQ(w->priceText->Text(), std::to_string(10 + 5 * (i + 1)));
    EXPECT_EQ(w->LevelAt(i / 4, i % 4), 0) << "slot " << i;
  }
  EXPECT_EQ(w->grid->FreeSlotsCount(), 0);
  EXPECT_FALSE(w->buyButton->Interactable());
  Buy();  // a full board: the press does nothing
  EXPECT_EQ(w->holder->PlayerData().Money, money);
  // A merge frees a cell and lights the button without any money change.
  w->DragCellToCell(0, 0, 0, 1);
  EXPECT_TRUE(w->buyButton->Interactable());
}

TEST_F(BuyDetailButtonTest, TheButtonFollowsMoneyAndPrice) {
  struct Case {
    float money;
    int price;
    bool interactable;
  };
  for (const Case c : {Case{100.f, 100, true}, Case{99.5f, 100, false}, Case{0.f, 0, true}}) {
    SCOPED_TRACE(c.money);
    w.reset();
    store = engine::PreferenceStore::InMemory();
    U::PlayerData data;
    data.Money = c.money;
    data.CurrentDetailPrice = c.price;
    data.Details.emplace();
    store->SetString("PlayerStorageObject", PersistentStorage::ToJson(data));
    Start({.additionalDetailCost = 7});
    EXPECT_EQ(w->buyButton->Interactable(), c.interactable);
    Buy();
    EXPECT_EQ(w->grid->FreeSlotsCount(), c.interactable ? 11 : 12);
  }
}

TEST_F(BuyDetailButtonTest, EqualMoneyBuysOnceAndAnIncomeLightsItAgain) {
  Start({.money = 100, .startDetailCost = 100, .additionalDetailCost = 20});
  Buy();
  EXPECT_EQ(w->holder->PlayerData().Money, 0.f);
  EXPECT_EQ(w->holder->PlayerData().CurrentDetailPrice, 120);
  EXPECT_EQ(w->LevelAt(0, 0), 0);
  EXPECT_FALSE(w->buyButton->Interactable());
  w->holder->AddMoney(119.f);
  EXPECT_FALSE(w->buyButton->Interactable());
  w->holder->AddMoney(1.f);  // a kill reward that reaches the price
  EXPECT_TRUE(w->buyButton->Interactable());
}

TEST_F(BuyDetailButtonTest, APriceThatNeverRises) {
  Start({.money = 30, .startDetailCost = 10, .additionalDetailCost = 0});
  for (int i = 0; i < 3; ++i) Buy();
  EXPECT_EQ(w->priceText->Text(), "10");
  EXPECT_EQ(w->grid->FreeSlotsCount(), 9);
  EXPECT_FALSE(w->buyButton->Interactable());
}

// The rule behind the button: whatever reaches it (a press the button did not lock, the
// autoplayer, a script), a purchase without money or room changes nothing.
TEST_F(BuyDetailButtonTest, TheWorkshopSellsOnlyWithMoneyAndRoom) {
  Start({.money = 25, .startDetailCost = 10, .additionalDetailCost = 5});
  auto* workshop = w->scene.Service<engine::InjectionContainer>().TryResolve<M::Workshop>();
  ASSERT_NE(workshop, nullptr);
  int bought = 0;
  workshop->OnBought.Add([&] { ++bought; });
  EXPECT_TRUE(workshop->Buy());
  EXPECT_TRUE(workshop->Buy());
  EXPECT_EQ(w->holder->PlayerData().Money, 0.f);
  EXPECT_FALSE(workshop->CanBuy());
  EXPECT_FALSE(workshop->Buy());
  EXPECT_EQ(w->holder->PlayerData().CurrentDetailPrice, 20);

  w->holder->AddMoney(1000.f);
  while (w->grid->FreeSlotsCount() > 0) w->grid->CreateDetailWithLevel(3);
  EXPECT_FALSE(workshop->Buy()) << "a full board takes no money";
  EXPECT_EQ(w->holder->PlayerData().Money, 1000.f);
  EXPECT_EQ(w->holder->PlayerData().CurrentDetailPrice, 20);
  EXPECT_EQ(bought, 2);
}

}  // namespace
}  // namespace roadmerge_test
