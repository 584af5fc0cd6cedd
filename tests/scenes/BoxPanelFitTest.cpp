// The box panel's card on every screen shape: it lies wholly on the screen, holds every entry
// it shows and its close button, and is no taller than its title and its rows need (a box of
// three is one row of card, not a mostly empty sheet). The entries keep their places, so the
// tutorial's points on the panel stay on them.
#include "engine/core/Scene.h"
#include "engine/ui/TextLabel.h"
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

namespace {

const engine::TextLabel* MoreLabel(GameSceneFixture& game) {
  const engine::SceneNode* node = scenes::FindNodeByPath(game.Scene(), "Overlay/BoxPanel/More");
  return node ? node->GetComponent<engine::TextLabel>() : nullptr;
}

bool Meet(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

// A full card says how many more parts wait in the box, and the count follows as parts come
// out (the next one moving up onto the card); with no more than the card holds, nothing.
TEST(BoxPanelFit, AFullCardSaysHowManyMoreWait) {
  struct Case {
    int entries;
    std::string shown;  // "" for no line
  };
  for (const Case& c : {Case{5, ""}, Case{12, ""}, Case{14, "+2 more"}, Case{40, "+28 more"}}) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries");
    GameSceneFixture game(BoxOf(c.entries));
    game.Step();
    ASSERT_TRUE(game.ClickBox());
    game.Step(2);
    const engine::TextLabel* more = MoreLabel(game);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Node().ActiveInHierarchy(), !c.shown.empty());
    if (!c.shown.empty()) {
      EXPECT_EQ(more->Text(), c.shown);
      auto* view = game.Scene().FindComponent<Plugins::Code::UI::DetailBoxView>();
      const engine::SceneNode* cardNode = scenes::FindNodeByPath(game.Scene(), "Overlay/BoxPanel/Card");
      for (const engine::Vec2 screen : {engine::Vec2(540, 960), engine::Vec2(390, 844), engine::Vec2(960, 540)}) {
        game.Scene().SetScreenSize(screen);
        game.Step(2);
        // The words' own box: bold letters are about 0.62 of the size wide.
        const engine::ScreenRect rect = more->Node().GetComponent<engine::UIRect>()->GetScreenRect();
        const float scale = rect.Size().y / more->Node().GetComponent<engine::UIRect>()->size.y;
        const engine::Vec2 half(0.31f * more->fontSize * static_cast<float>(more->Text().size()) * scale,
                                0.5f * more->fontSize * scale);
        const engine::ScreenRect words{rect.Center() - half, rect.Center() + half};
        EXPECT_TRUE(Inside(words, cardNode->GetComponent<engine::UIRect>()->GetScreenRect())) << "on the card";
        EXPECT_FALSE(Meet(words, view->CloseButton()->Node().GetComponent<engine::UIRect>()->GetScreenRect()));
        for (auto* entry : view->DisplayedEntries())
          EXPECT_FALSE(Meet(words, entry->Node().GetComponent<engine::UIRect>()->GetScreenRect())) << "off the entries";
      }
    }
  }
  GameSceneFixture game(BoxOf(14));
  game.Step();
  ASSERT_TRUE(game.ClickBox());
  game.Step(2);
  ASSERT_TRUE(game.ClickBoxEntry(0));
  game.Step(2);
  EXPECT_EQ(MoreLabel(game)->Text(), "+1 more");
  EXPECT_TRUE(MoreLabel(game)->Node().ActiveInHierarchy());
  if (!game.Scene().FindComponent<Plugins::Code::UI::DetailBoxView>()->IsOpen()) {
    ASSERT_TRUE(game.ClickBox());
  }
  ASSERT_TRUE(game.ClickBoxEntry(0));
  game.Step(2);
  EXPECT_FALSE(MoreLabel(game)->Node().ActiveInHierarchy()) << "every part left is on the card";
}
