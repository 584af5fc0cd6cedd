// The notice that progress is not being kept: hidden while the store commits, shown while
// its commits fail (the changes live in memory only), hidden again once they work.
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/SaveNoticeView.h"
#include "tests/support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Plugins::Code::UI::SaveNoticeView;
using testing_support::GameSceneFixture;

TEST(SaveNotice, ShowsWhileCommitsFailAndHidesOnceTheyWorkAgain) {
  GameSceneFixture game;
  game.Step(2);
  auto* view = game.Scene().FindComponent<SaveNoticeView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->notice);
  EXPECT_FALSE(view->Shown());
  EXPECT_FALSE(view->notice->ActiveInHierarchy());

  std::atomic<bool> refuse{true};
  game.Store().SetCommitHookForTesting([&] { return !refuse.load(); });
  game.Tap();
  game.Store().SetString("SaveNoticeTest", "changed");
  game.Store().Flush();  // the attempt fails
  game.Step();
  EXPECT_TRUE(view->Shown());
  EXPECT_TRUE(view->notice->ActiveInHierarchy());

  refuse = false;
  ASSERT_TRUE(game.Store().Flush());
  game.Step();
  EXPECT_FALSE(view->Shown());
  EXPECT_FALSE(view->notice->ActiveInHierarchy());
}

TEST(SaveNotice, ShowsWhileTheRecordIsHeldBackForSmallerContent) {
  GameSceneFixture game;
  game.Step(2);
  auto* view = game.Scene().FindComponent<SaveNoticeView>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->Shown());
  game.Holder().HoldBackForContent("a weapon of Lv.11");
  game.Step();
  EXPECT_TRUE(view->Shown());
}

}  // namespace
