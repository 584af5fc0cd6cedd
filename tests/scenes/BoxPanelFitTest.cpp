// The box panel's card on every screen shape: it lies wholly on the screen, holds every entry
// it shows and its close button, and is no taller than its title and its rows need (a box of
// three is one row of card, not a mostly empty sheet). The entries keep their places, so the
// tutorial's points on the panel stay on them.
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/storage/PlayerData.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/BoxPanelFit.h"
#include "scenes/ScreenLayoutSwitch.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::GameSceneFixture;

GameSceneFixture::Options BoxOf(int entries) {
  Plugins::Code::User::PlayerData data;
  data.CurrentDetailPrice = 10;
  data.IncomeMultiplier = data.FireRateMultiplier = 1.f;
  data.TapWasShown = data.DetailMergeTutorialWasShown = data.WeaponMergeTutorialWasShown = data.BoxTutorialWasShown = true;
  data.Details.emplace();
  data.DetailsInTrash.emplace();
  for (int i = 0; i < entries; ++i) data.DetailsInTrash->push_back(i % 4);
  GameSceneFixture::Options o;
  o.storedRecord = PersistentStorage::ToJson(data);
  return o;
}

bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
  return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f && inner.max.x <= outer.max.x + 0.5f &&
         inner.max.y <= outer.max.y + 0.5f;
}

}  // namespace

TEST(BoxPanelFit, TheCardFitsItsEntriesAndTheScreenOnEveryShape) {
  struct Shape {
    float w, h;
  };
  for (int entries : {1, 3, 5, 14}) {
    GameSceneFixture game(BoxOf(entries));
    game.Step();
    ASSERT_TRUE(game.ClickBox());
    for (const Shape s : {Shape{540, 960}, Shape{1080, 1920}, Shape{390, 844}, Shape{960, 540}, Shape{844, 390}}) {
      SCOPED_TRACE(std::to_string(entries) + " entries at " + std::to_string(int(s.w)) + "x" + std::to_string(int(s.h)));
      game.Scene().SetScreenSize({s.w, s.h});
      game.Step(2);
      auto* view = game.Scene().FindComponent<Plugins::Code::UI::DetailBoxView>();
      ASSERT_TRUE(view && view->IsOpen());
      const engine::SceneNode* cardNode = scenes::FindNodeByPath(game.Scene(), "Overlay/BoxPanel/Card");
      ASSERT_NE(cardNode, nullptr);
      const engine::ScreenRect card = cardNode->GetComponent<engine::UIRect>()->GetScreenRect();
      EXPECT_TRUE(Inside(card, {engine::Vec2(0.f), engine::Vec2(s.w, s.h)})) << "on the screen";
      const float scale = card.Size().x / cardNode->GetComponent<engine::UIRect>()->size.x;
      float lowest = card.max.y;
      for (auto* entry : view->DisplayedEntries()) {
        const engine::ScreenRect r = entry->Node().GetComponent<engine::UIRect>()->GetScreenRect();
        EXPECT_TRUE(Inside(r, card)) << "an entry on the card";
        lowest = std::min(lowest, r.min.y);
      }
      EXPECT_TRUE(Inside(view->CloseButton()->Node().GetComponent<engine::UIRect>()->GetScreenRect(), card));
      // Below the last row, no more than a little margin of card.
      if (!view->DisplayedEntries().empty()) {
        EXPECT_LE(lowest - card.min.y, 40.f * scale);
      }
    }
  }
}
