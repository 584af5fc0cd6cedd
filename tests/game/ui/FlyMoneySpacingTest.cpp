// Money pop-ups of a fight on the real scene, coming as the first weapon's hits do (bursts of
// three a few frames apart, a pause between bursts): none is drawn over another while both
// are on screen, and each still starts inside the area. (A far denser rain of hits, more than
// the area holds apart, lets some meet; every one still starts inside the area.)
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/base/NumberFormat.h"
#include "game/ui/Callouts.h"
#include "game/ui/FlyMoney.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Plugins::Code::UI::FlyMoney;
using Plugins::Code::UI::FlyMoneyViewManager;
using testing_support::GameSceneFixture;

struct Box {
  engine::Vec2 min, max;
};

// The text of a pop-up on screen, about as the renderer sets it (bold digits).
Box TextOf(const FlyMoney& p) {
  const float scale = std::abs(p.Node().LossyScale().y);
  const engine::Vec2 half(0.31f * p.moneyPlace->fontSize * static_cast<float>(p.moneyPlace->Text().size()) * scale,
                          0.5f * p.moneyPlace->fontSize * scale);
  const engine::Vec2 c(p.Node().Position());
  return {c - half, c + half};
}

bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

TEST(FlyMoneySpacing, PopUpsOfQuickHitsStayApartInsideTheirArea) {
  GameSceneFixture game;
  game.Step();
  auto* manager = game.Scene().FindComponent<FlyMoneyViewManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_GE(manager->gap, 0.f) << "the scene keeps them apart";
  const float bottom = manager->leftDown->Position().y, top = manager->leftUp->Position().y;
  int overlaps = 0, shown = 0;
  for (int hit = 0; hit < 24; ++hit) {
    manager->AddMoneyAndShow(hit % 3 == 0 ? 12.5f : 2.f);
    std::vector<FlyMoney*> live;
    for (FlyMoney* p : game.Scene().FindComponents<FlyMoney>())
      if (!p->Node().IsPendingDestroy() && p->Node().ActiveSelf()) live.push_back(p);  // a kill hides its reward's
    const FlyMoney* newest = live.back();
    EXPECT_GE(newest->Node().Position().y, bottom);
    EXPECT_LE(newest->Node().Position().y, top);
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = i + 1; j < live.size(); ++j) {
        overlaps += Overlap(TextOf(*live[i]), TextOf(*live[j]));
      }
    shown += static_cast<int>(live.size());
    game.Step(hit % 3 == 2 ? 36 : 7);  // the bullets of a burst, then the pause to the next
  }
  EXPECT_GT(shown, 24 * 2) << "several on screen at once";
  EXPECT_EQ(overlaps, 0);
}

// A real fight (the weapon shoots the enemies by itself): the hits of a burst gather into one
// number that grows, each number starts where a shot hit (inside the road view), and no
// number or callout on screen covers another or the enemy's hit-point bar.
TEST(FlyMoneySpacing, HitsGatherIntoGrowingNumbersAtTheHitClearOfTheBarAndEachOther) {
  GameSceneFixture game;
  game.Step();
  auto* manager = game.Scene().FindComponent<FlyMoneyViewManager>();
  auto* callouts = game.Scene().FindComponent<Plugins::Code::UI::Callouts>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(callouts, nullptr);
  ASSERT_TRUE(manager->roadView) << "numbers know the road's view";
  int amounts = 0, numbers = 0, grown = 0, overlaps = 0, onBar = 0, outside = 0;
  manager->OnMoneyShown.Add([&](float) { ++amounts; });
  manager->OnNumberStarted.Add([&](float) { ++numbers; });
  std::vector<const FlyMoney*> seen;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    // The fight goes on after each kill's choice, and the taps keep the enemy near.
    if (game.BonusButtonsReady()) game.ClickBonus(scenes::BonusKind::FireRate);
    if (frame % 20 == 0 && !game.BonusViewShown()) game.Tap();
    game.Step();
    std::vector<FlyMoney*> live;
    for (FlyMoney* p : game.Scene().FindComponents<FlyMoney>())
      if (!p->Node().IsPendingDestroy() && p->Node().ActiveSelf() && p->moneyPlace->color.a > 0.05f) live.push_back(p);
    const engine::ScreenRect road = manager->roadView->GetScreenRect();
    for (size_t i = 0; i < live.size(); ++i) {
      const Box a = TextOf(*live[i]);
      if (std::find(seen.begin(), seen.end(), live[i]) == seen.end()) {
        seen.push_back(live[i]);
        outside += !road.Contains((a.min + a.max) * 0.5f);
      }
      for (size_t j = i + 1; j < live.size(); ++j) overlaps += Overlap(a, TextOf(*live[j]));
      for (const engine::ScreenRect& bar : callouts->KeptClear()) onBar += Overlap(a, {bar.min, bar.max});
    }
    // A number shows the whole of what it gathered.
    for (const FlyMoney* p : live) {
      EXPECT_EQ(p->moneyPlace->Text(), Plugins::Code::UI::NumberFormat::ShortMoney(p->Total()));
      grown += p->Total() > 0.f && p->moneyPlace->Text().size() > 0;
    }
  }
  EXPECT_GT(amounts, 40) << "the fight paid many hits";
  EXPECT_LT(numbers * 2, amounts) << "bursts gather: fewer numbers than half the hits";
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(onBar, 0) << "no number over a hit-point bar";
  EXPECT_EQ(outside, 0) << "every number starts in the road's view";
  EXPECT_GT(grown, 0);
}

// A box that asks to be kept clear (a celebration's banner) gets no callout over it, however
// near its centre the callout is called, for as long as it asks.
TEST(FlyMoneySpacing, CalloutsKeepOffABoxThatAsksToBeKeptClear) {
  GameSceneFixture game;
  game.Step();
  auto* callouts = game.Scene().FindComponent<Plugins::Code::UI::Callouts>();
  ASSERT_NE(callouts, nullptr);
  const engine::Vec2 screen = game.Scene().ScreenSize();
  const engine::ScreenRect banner{screen * 0.5f - engine::Vec2(200.f, 60.f), screen * 0.5f + engine::Vec2(200.f, 60.f)};
  bool asking = true;
  callouts->KeepClear([&]() -> std::optional<engine::ScreenRect> {
    if (!asking) return std::nullopt;
    return banner;
  });
  Plugins::Code::UI::CalloutStyle style;
  for (int i = 0; i < 3; ++i) {
    engine::TextLabel* label = callouts->Show("WEAPON Lv.7", screen * 0.5f, style);
    ASSERT_NE(label, nullptr);
    const engine::Vec2 at(label->Node().Position());
    const engine::Vec2 half = Plugins::Code::UI::Callouts::TextHalf("WEAPON Lv.7", label->fontSize) * style.pop;
    // Its whole rise beside, below or above the box.
    const bool clear = at.x + half.x <= banner.min.x || at.x - half.x >= banner.max.x ||
                       at.y + half.y + style.rise <= banner.min.y || at.y - half.y >= banner.max.y;
    EXPECT_TRUE(clear) << "callout " << i << " at " << at.x << "," << at.y;
    game.Step(3);
  }
  asking = false;
  game.RunSeconds(2.f);
  engine::TextLabel* label = callouts->Show("CAR Lv.3", screen * 0.5f, style);
  EXPECT_NEAR(label->Node().Position().y, screen.y * 0.5f, 1.f) << "where it was called once the box is gone";
}
