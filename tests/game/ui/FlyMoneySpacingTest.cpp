// Money pop-ups of a fight on the real scene, coming as the first weapon's hits do (bursts of
// three a few frames apart, a pause between bursts): none is drawn over another while both
// are on screen, and each still starts inside the area. (A far denser rain of hits, more than
// the area holds apart, lets some meet; every one still starts inside the area.)
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/ui/FlyMoney.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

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
      if (!p->Node().IsPendingDestroy()) live.push_back(p);
    const FlyMoney* newest = live.back();
    EXPECT_GE(newest->Node().Position().y, bottom);
    EXPECT_LE(newest->Node().Position().y, top);
    for (size_t i = 0; i < live.size(); ++i)
      for (size_t j = i + 1; j < live.size(); ++j) overlaps += Overlap(TextOf(*live[i]), TextOf(*live[j]));
    shown += static_cast<int>(live.size());
    game.Step(hit % 3 == 2 ? 36 : 7);  // the bullets of a burst, then the pause to the next
  }
  EXPECT_GT(shown, 24 * 2) << "several on screen at once";
  EXPECT_EQ(overlaps, 0);
}
