// The endless road on a small scene: the belt's layout, its two speeds, seamless recycling
// one segment per frame, and the looks of a segment.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/HapticFeedback.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "game/player/InputCatcher.h"
#include "game/player/InputCatcherConfig.h"
#include "game/road/Platform.h"
#include "game/road/Road.h"
#include "game/road/RoadConfig.h"
#include "scenes/GameConfigs.h"
#include "tests/game/CombatTestSupport.h"
#include "tests/support/ShippedConfigs.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Plugins::Code::Levels::Platform;
using Plugins::Code::Levels::Road;
using RoadConfig = Plugins::Code::Levels::Configs::RoadConfig;
using TapConfig = Plugins::Code::User::SO::InputCatcherConfig;

class RoadScene {
 public:
  // `stretch`: segments a look holds (the road's stretchMin and stretchMax); each look then
  // has a ground along the whole segment and a post near each end.
  explicit RoadScene(RoadConfig::Values values = {}, int looks = 3, int stretch = 1)
      : roadConfig(values), tapConfig({.bonusDropSpeed = 0.f, .tapBonusIncrease = 0.01f, .maxBonus = 2.f,
                                        .notTapTimeToEnemyOvertake = 100.f, .delayBetweenTapsToDropBonus = 100.f}) {
    auto& bind = testing_support::AddTestServices(scene);
    engine::SceneNode& canvas = scene.CreateNode("Hud");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneNode& area = canvas.CreateChild("TapArea");
    area.AddComponent<engine::UIRect>(engine::Vec2(540.f, 960.f)).raycastTarget = true;
    area.SetLocalPosition({270.f, 480.f, 0.f});
    catcher = &area.AddComponent<Plugins::Code::User::InputCatcher>();

    engine::SceneNode& node = scene.CreateNode("Road");
    road = &node.AddComponent<Road>();
    road->platformPrefab = engine::ObjectTemplate("Segment", [looks, stretch](engine::SceneNode& root) {
      auto& platform = root.AddComponent<Platform>();
      engine::SceneNode& views = root.CreateChild("Views");
      for (int i = 0; i < looks; ++i) {
        engine::SceneNode& look = views.CreateChild("Look" + std::to_string(i));
        if (stretch <= 1) continue;
        engine::SceneNode& ground = look.CreateChild("Ground");
        ground.SetLocalPosition({3.f, 0.f, 8.f});
        ground.SetLocalScale({2.f, 0.1f, 16.f});
        look.CreateChild("NearPost").SetLocalPosition({3.f, 0.f, 2.f});
        look.CreateChild("FarPost").SetLocalPosition({3.f, 0.f, 12.f});
      }
      platform.viewsHolder = &views;
    });
    road->stretchMin = road->stretchMax = stretch;
    road->endPoint = &node.CreateChild("EndPoint");
    road->enemyHolder = &scene.CreateNode("Enemies");
    bind.Bind(std::make_shared<const RoadConfig>(roadConfig)).Bind(std::make_shared<const TapConfig>(tapConfig)).Bind(*catcher);
    engine::StartScene(scene);
  }

  std::vector<float> SegmentZ() {
    std::vector<float> z;
    for (const auto& p : road->Platforms()) z.push_back(p->Node().Position().z);
    return z;
  }
  void Tap() {
    engine::LogCapture quiet;
    auto& router = scene.Service<engine::PointerRouter>();
    router.PointerDown({270.f, 480.f});
    router.PointerUp({270.f, 480.f});
    scene.Frame(0.f);
  }

  engine::Scene scene;
  RoadConfig roadConfig;
  TapConfig tapConfig;
  Plugins::Code::User::InputCatcher* catcher = nullptr;
  Road* road = nullptr;
};

TEST(Road, DefaultBeltSitsHalfABeltBehindTheOrigin) {
  RoadScene s;
  EXPECT_EQ(s.road->Node().Position(), engine::Vec3(0.f, 0.f, -10.f));
  EXPECT_EQ(s.SegmentZ(), (std::vector<float>{-10.f, 0.f}));
  EXPECT_EQ(s.road->endPoint->Position().z, -20.f);
  ASSERT_NE(s.road->Enemies(), nullptr);
  EXPECT_TRUE(s.road->Enemies()->empty());
  EXPECT_TRUE(s.road->IsAllEnemiesDead());
}

TEST(Road, ASegmentThatPassedTheEndReappearsOneBeltAheadKeepingTheOvershoot) {
  RoadScene s;
  // Untapped speed 6: 10 units take 1 2/3 s; a long frame lands the head 0.5 past the end.
  s.scene.Frame(1.75f);  // head at -20.5 after moving (this frame's check came first)
  EXPECT_FLOAT_EQ(s.SegmentZ()[0], -20.5f);
  s.scene.Frame(0.f);
  // Recycled by adding the belt length: 20 ahead of where it was, just behind the other's end.
  EXPECT_EQ(s.SegmentZ(), (std::vector<float>{-10.5f, -0.5f}));
}

TEST(Road, AtMostOneSegmentIsRecycledPerFrame) {
  RoadScene s({.platformCount = 3});  // 3 x 10, node at -15, end at -25
  s.scene.Frame(6.f);                 // every segment moved 36 back: all past the end
  const auto before = s.SegmentZ();
  s.scene.Frame(0.f);
  auto after = s.SegmentZ();
  EXPECT_EQ(after[2], before[0] + 30.f);
  EXPECT_EQ(after[0], before[1]);
  s.scene.Frame(0.f);
  after = s.SegmentZ();
  EXPECT_EQ(after[2], before[1] + 30.f);
}

TEST(Road, SpeedIsTappedAboveOneAndUntappedAtExactlyOne) {
  RoadScene s;
  s.scene.Frame(0.f);
  const float z0 = s.SegmentZ()[1];
  s.scene.Frame(0.5f);
  EXPECT_FLOAT_EQ(s.SegmentZ()[1], z0 - 3.f);  // nonTappedSpeed 6
  s.Tap();                                      // bonus 1.01: any excess is "tapped"
  ASSERT_GT(s.catcher->Bonus(), 1.f);
  ASSERT_LT(s.catcher->Bonus(), 1.02f);
  const float z1 = s.SegmentZ()[1];
  s.scene.Frame(0.5f);
  EXPECT_FLOAT_EQ(s.SegmentZ()[1], z1 - 5.f);  // tappedSpeed 10
}

TEST(Road, FrozenTimeStopsTheBelt) {
  RoadScene s;
  s.scene.Frame(0.f);
  const auto before = s.SegmentZ();
  s.scene.Time().SetTimeScale(0.f);
  for (int i = 0; i < 30; ++i) s.scene.Frame(1.f / 60.f);
  EXPECT_EQ(s.SegmentZ(), before);
}

TEST(Road, SegmentsShowExactlyOneLookAndRecyclingChoosesAgain) {
  engine::Random::Seed(7);
  RoadScene s({.platformCount = 2}, 3);
  std::set<std::string> shown;
  for (int frame = 0; frame < 600; ++frame) {
    for (const auto& p : s.road->Platforms()) {
      engine::SceneNode& views = *p->viewsHolder;
      int active = 0;
      for (const auto& look : views.Children())
        if (look->ActiveSelf()) {
          ++active;
          shown.insert(look->Name());
        }
      ASSERT_EQ(active, 1);
    }
    s.scene.Frame(0.2f);
  }
  EXPECT_EQ(shown.size(), 3u);
}

TEST(Road, ASegmentWithOneLookAlwaysShowsIt) {
  RoadScene s({.platformCount = 2}, 1);
  for (int frame = 0; frame < 100; ++frame) {
    for (const auto& p : s.road->Platforms()) ASSERT_TRUE(p->viewsHolder->Child(0).ActiveSelf());
    s.scene.Frame(0.3f);
  }
}

// Looks that come with progress: on the real scene, with the game's own looks, a segment
// shows only looks whose range of kill counts holds the saved kills.
TEST(Road, ASegmentShowsOnlyTheLooksTheKillCountHasReached) {
  const scenes::GameConfigs& configs = testing_support::ShippedConfigs();
  const auto& looks = configs.content.road.looks;
  for (int kills : {0, 60, 250, 5000}) {
    testing_support::GameSceneFixture::Options o;
    o.storedRecord = R"({"WeaponLevel":0,"CarLevel":0,"Money":0.0,"CurrentDetailPrice":10,"IncomeMultiplier":1.0,)"
                     R"("FireRateMultiplier":1.0,"EnemyKilled":)" +
                     std::to_string(kills) + R"(,"LastEnemyOrder":0,"Details":[],"DetailsInTrash":[],"TapWasShown":true,)"
                     R"("DetailMergeTutorialWasShown":true,"WeaponMergeTutorialWasShown":true,"BoxTutorialWasShown":true})";
    testing_support::GameSceneFixture game(o);
    game.Step();
    std::set<std::string> allowed, shown;
    for (const auto& look : looks)
      if (kills >= look.fromKills && (!look.untilKills || kills < *look.untilKills)) allowed.insert(look.name);
    Platform& platform = *game.Probe().Road()->Platforms().front();
    for (int i = 0; i < 200; ++i) {
      platform.ChangeView();
      for (const auto& look : platform.viewsHolder->Children())
        if (look->ActiveSelf()) shown.insert(look->Name());
    }
    EXPECT_EQ(shown, allowed) << kills << " kills";
  }
}

// A look holds a stretch of segments; the first segment of the next look shows the old look's
// near half and the new look's far half, its ground cut at the middle; then the new look
// holds its stretch whole.
TEST(Road, ALookHoldsAStretchAndPassesToTheNextThroughAHalfAndHalfSegment) {
  engine::Random::Seed(5);
  RoadScene s({.platformCount = 13}, 3, /*stretch=*/4);
  const auto& belt = s.road->Platforms();
  ASSERT_EQ(belt.size(), 13u);
  const auto active = [](const Platform& p) {
    std::vector<const engine::SceneNode*> out;
    for (const auto& look : p.viewsHolder->Children())
      if (look->ActiveSelf()) out.push_back(look.get());
    return out;
  };
  const auto part = [](const engine::SceneNode& look, const char* name) {
    for (const auto& c : look.Children())
      if (c->Name() == name) return c.get();
    return static_cast<engine::SceneNode*>(nullptr);
  };
  int64_t previous = -1;
  for (size_t i = 0; i < belt.size(); ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    const Platform& p = *belt[i];
    const auto looks = active(p);
    if (i % 4 == 0 && i > 0) {
      // The transition: two looks, each with its own half.
      ASSERT_EQ(looks.size(), 2u);
      EXPECT_NE(p.Shown(), previous) << "the next look is another";
      const engine::SceneNode* from = looks[0]->Name() == "Look" + std::to_string(p.Shown()) ? looks[1] : looks[0];
      const engine::SceneNode* to = from == looks[0] ? looks[1] : looks[0];
      EXPECT_EQ(from->Name(), "Look" + std::to_string(previous));
      EXPECT_TRUE(part(*from, "NearPost")->ActiveSelf());
      EXPECT_FALSE(part(*from, "FarPost")->ActiveSelf());
      EXPECT_FALSE(part(*to, "NearPost")->ActiveSelf());
      EXPECT_TRUE(part(*to, "FarPost")->ActiveSelf());
      EXPECT_FLOAT_EQ(part(*from, "Ground")->LocalPosition().z, 4.f);
      EXPECT_FLOAT_EQ(part(*to, "Ground")->LocalPosition().z, 12.f);
      EXPECT_FLOAT_EQ(part(*to, "Ground")->LocalScale().z, 8.f);
    } else {
      ASSERT_EQ(looks.size(), 1u);
      if (i > 0) {
        EXPECT_EQ(p.Shown(), previous) << "the stretch goes on";
      }
      for (const char* name : {"NearPost", "FarPost", "Ground"}) EXPECT_TRUE(part(*looks[0], name)->ActiveSelf()) << name;
      EXPECT_FLOAT_EQ(part(*looks[0], "Ground")->LocalScale().z, 16.f) << "a whole look has its whole ground";
    }
    previous = p.Shown();
  }
  // Recycled, a transition segment is a whole look again.
  for (int frame = 0; frame < 600; ++frame) s.scene.Frame(1.f / 60.f);
  for (const auto& h : belt)
    if (active(*h).size() == 1) {
      EXPECT_FLOAT_EQ(part(*active(*h)[0], "Ground")->LocalScale().z, 16.f);
    }
}

// Ranges that allow no look leave the choice to every look: a segment never goes bare.
TEST(Road, RangesThatAllowNoLookLeaveEveryLookToChooseFrom) {
  engine::Random::Seed(3);
  struct Case {
    std::vector<Platform::LookRange> ranges;  // at 0 kills (this scene keeps no progress)
    std::set<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{{0, std::nullopt}, {5, std::nullopt}, {0, 1}}, {"Look0", "Look2"}},
      {{{5, std::nullopt}}, {"Look1", "Look2"}},  // look 0 not yet; the others have no range
      {{{5, std::nullopt}, {9, std::nullopt}, {1, 4}}, {"Look0", "Look1", "Look2"}},
  };
  for (const Case& c : cases) {
    RoadScene s({.platformCount = 1}, 3);
    Platform& platform = *s.road->Platforms().front();
    platform.viewRanges = c.ranges;
    std::set<std::string> shown;
    for (int i = 0; i < 200; ++i) {
      platform.ChangeView();
      for (const auto& look : platform.viewsHolder->Children())
        if (look->ActiveSelf()) shown.insert(look->Name());
    }
    EXPECT_EQ(shown, c.expected);
  }
}

// On the real scene: while the dying enemy's death listeners run it is still listed but no
// longer alive, so the spawner already sees "all dead".
TEST(Road, AllDeadHoldsWhileTheDyingEnemyIsStillListed) {
  testing_support::GameSceneFixture game;
  auto* enemy = combat_test::WaitForEnemyOnRoad(game);
  ASSERT_NE(enemy, nullptr);
  auto* road = game.Probe().Road();
  ASSERT_EQ(road->Enemies()->size(), 1u);
  EXPECT_FALSE(road->IsAllEnemiesDead());
  combat_test::Kill(*enemy);
  EXPECT_TRUE(road->Enemies()->empty());
  EXPECT_TRUE(road->IsAllEnemiesDead());
  EXPECT_TRUE(game.BonusViewShown());  // the spawner's listener saw no live enemy
}

}  // namespace
