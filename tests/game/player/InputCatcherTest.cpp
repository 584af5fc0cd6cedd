// Tap input and the speed bonus, on a small scene whose one UI element is the catcher; taps
// go through the engine's pointer routing as a finger's would.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/HapticFeedback.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "game/player/InputCatcher.h"
#include "game/player/InputCatcherConfig.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>

#include <vector>

namespace {

using Plugins::Code::User::InputCatcher;
using Config = Plugins::Code::User::SO::InputCatcherConfig;

class TapScene {
 public:
  static constexpr float kDt = 1.f / 60.f;

  explicit TapScene(Config::Values values) : config(values) {
    testing_support::AddTestServices(scene).Bind(std::make_shared<const Config>(config));
    engine::SceneNode& canvas = scene.CreateNode("Hud");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneNode& area = canvas.CreateChild("TapArea");
    auto& rect = area.AddComponent<engine::UIRect>(engine::Vec2(540.f, 500.f));
    rect.raycastTarget = true;
    area.SetLocalPosition({270.f, 600.f, 0.f});
    catcher = &area.AddComponent<InputCatcher>();
    engine::StartScene(scene);
    catcher->OnTap.Add([this] { ++taps; });
    catcher->OnNoTap.Add([this] { ++noTaps; });
    scene.Frame(kDt);  // start steps
    noTaps = 0;
  }

  // A press and release on the catcher, routed at the start of the next frame.
  void Tap() {
    auto& router = scene.Service<engine::PointerRouter>();
    router.PointerDown({270.f, 600.f});
    router.PointerUp({270.f, 600.f});
    scene.Frame(kDt);
  }

  engine::Scene scene;
  Config config;
  InputCatcher* catcher = nullptr;
  int taps = 0;
  int noTaps = 0;
};

TEST(InputCatcher, EachTapRaisesTheBonusUpToTheCeilingAndPulsesOnce) {
  engine::LogCapture log;
  TapScene s({.tapBonusIncrease = 0.5f, .maxBonus = 3.f, .notTapTimeToEnemyOvertake = 10.f, .delayBetweenTapsToDropBonus = 1.f});
  EXPECT_EQ(s.catcher->Bonus(), 1.f);
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    s.Tap();
    seen.push_back(s.catcher->Bonus());
  }
  EXPECT_EQ(seen, (std::vector<float>{1.5f, 2.f, 2.5f, 3.f, 3.f}));
  // Also at the ceiling every tap is heard, felt and logged, at the debug level (the log of an
  // hour of play is not thousands of taps unless asked for).
  EXPECT_EQ(s.taps, 5);
  EXPECT_EQ(s.scene.Service<engine::HapticFeedback>().PulseCount(), 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Tap!"), 5);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Tap!"), 0);
}

TEST(InputCatcher, BonusHoldsForTheDelayThenDrainsPerFrameToExactlyOne) {
  engine::LogCapture quiet;
  TapScene s({.bonusDropSpeed = 0.3f, .tapBonusIncrease = 1.f, .maxBonus = 3.f, .notTapTimeToEnemyOvertake = 10.f,
              .delayBetweenTapsToDropBonus = 0.5f});
  s.Tap();
  ASSERT_EQ(s.catcher->Bonus(), 2.f);
  // Holds while the delay runs (the tap's frame counted 1/60 s already).
  for (int i = 0; i < 28; ++i) s.scene.Frame(TapScene::kDt);
  EXPECT_EQ(s.catcher->Bonus(), 2.f);
  // Once the delay has passed, the drain starts on the frame after; a frame of any length
  // takes the same fixed step.
  int frames = 0;
  while (s.catcher->Bonus() > 1.f && frames < 20) {
    s.scene.Frame(frames % 2 ? 0.001f : 0.1f);
    ++frames;
  }
  EXPECT_EQ(s.catcher->Bonus(), 1.f);  // 2 - 0.3 - 0.3 - 0.3 = 1.1, then 1 exactly, never below
  EXPECT_GE(frames, 4);
  EXPECT_LE(frames, 6);
}

TEST(InputCatcher, WithNoDelayTheFirstFrameOnlyEndsTappingAndTheSecondDrains) {
  engine::LogCapture quiet;
  TapScene s({.bonusDropSpeed = 0.1f, .tapBonusIncrease = 1.f, .maxBonus = 3.f, .notTapTimeToEnemyOvertake = 10.f,
              .delayBetweenTapsToDropBonus = 0.f});
  // The tap arrives in the input stage of this frame; the per-frame step of the same frame
  // ends the tapping state without draining.
  s.Tap();
  EXPECT_FLOAT_EQ(s.catcher->Bonus(), 2.f);
  s.scene.Frame(TapScene::kDt);
  EXPECT_FLOAT_EQ(s.catcher->Bonus(), 1.9f);
}

TEST(InputCatcher, NoTapIsRaisedEveryIntervalWithoutATap) {
  engine::LogCapture quiet;
  TapScene s({.tapBonusIncrease = 1.f, .maxBonus = 3.f, .notTapTimeToEnemyOvertake = 0.5f, .delayBetweenTapsToDropBonus = 0.2f});
  for (int i = 0; i < 60; ++i) s.scene.Frame(TapScene::kDt);
  EXPECT_EQ(s.noTaps, 2);
  // A tap restarts the count.
  for (int i = 0; i < 20; ++i) s.scene.Frame(TapScene::kDt);
  s.Tap();
  const int before = s.noTaps;
  for (int i = 0; i < 25; ++i) s.scene.Frame(TapScene::kDt);
  EXPECT_EQ(s.noTaps, before);
  for (int i = 0; i < 10; ++i) s.scene.Frame(TapScene::kDt);
  EXPECT_EQ(s.noTaps, before + 1);
}

TEST(InputCatcher, UnauthoredIntervalRaisesNoTapEveryFrameTapsOrNot) {
  engine::LogCapture quiet;
  TapScene s({.tapBonusIncrease = 1.f, .maxBonus = 3.f});
  for (int i = 0; i < 10; ++i) s.scene.Frame(TapScene::kDt);
  EXPECT_EQ(s.noTaps, 10);
  s.Tap();
  EXPECT_EQ(s.noTaps, 11);
}

TEST(InputCatcher, FrozenTimeStopsTheTimersButNotTheDrain) {
  engine::LogCapture quiet;
  TapScene s({.bonusDropSpeed = 0.25f, .tapBonusIncrease = 1.f, .maxBonus = 3.f, .notTapTimeToEnemyOvertake = 0.1f,
              .delayBetweenTapsToDropBonus = 0.f});
  s.Tap();
  s.scene.Frame(TapScene::kDt);  // tapping ends
  s.scene.Time().SetTimeScale(0.f);
  const int before = s.noTaps;
  for (int i = 0; i < 120; ++i) s.scene.Frame(TapScene::kDt);
  EXPECT_EQ(s.noTaps, before);
  EXPECT_EQ(s.catcher->Bonus(), 1.f);
}

TEST(InputCatcher, CeilingBelowOneWinsOnEveryRead) {
  engine::LogCapture quiet;
  for (float ceiling : {0.f, 0.5f}) {
    TapScene s({.tapBonusIncrease = 1.f, .maxBonus = ceiling, .notTapTimeToEnemyOvertake = 10.f});
    EXPECT_EQ(s.catcher->Bonus(), ceiling);
    s.Tap();
    EXPECT_EQ(s.catcher->Bonus(), ceiling);
  }
}

}  // namespace
