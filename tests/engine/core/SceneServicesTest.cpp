// Services are made once, by whoever builds the scene; asking never makes one.
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Counter : SceneService {
  // AddService<Counter>(7) passes only the 7; the scene puts itself in front as the first
  // argument, so a service's constructor must take a Scene& first.
  explicit Counter(Scene&, int start = 0) : value(start) {}
  int value;
};

struct Uses : Component {
  int seen = -1;
  // Runs in RunCreationSteps, not in AddComponent. A missing Counter throws from here, and seen
  // would then still be -1.
  void OnCreate() override { seen = GetScene().Service<Counter>().value; }
};

TEST(SceneServices, AskingForAServiceNobodyAddedFailsNamingItAndMakesNone) {
  Scene scene;
  try {
    scene.Service<Counter>();
    FAIL() << "a service was made as a side effect of asking";
  } catch (const MissingServiceError& e) {
    EXPECT_NE(std::string(e.what()).find("Counter"), std::string::npos) << e.what();
  }
  // FindService answers null where Service throws, so it can prove that the failed request left
  // nothing behind.
  EXPECT_EQ(scene.FindService<Counter>(), nullptr);
  scene.CreateNode("user").AddComponent<Uses>();
  EXPECT_THROW(scene.RunCreationSteps(), MissingServiceError) << "a component's step asks the same way";
}

TEST(SceneServices, TheServiceAddedAtStartIsTheOneEveryoneGetsAndASecondIsRefused) {
  Scene scene;
  Counter& added = scene.AddService<Counter>(7);
  auto& user = scene.CreateNode("user").AddComponent<Uses>();
  scene.RunCreationSteps();
  EXPECT_EQ(user.seen, 7);
  // Addresses are compared because a copy would also hold the value 7.
  EXPECT_EQ(&scene.Service<Counter>(), &added);
  try {
    scene.AddService<Counter>(8);
    FAIL() << "a second service of one type was added";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Counter"), std::string::npos) << e.what();
  }
  // Still 7 and not 8: the refused add neither replaces nor alters the first service.
  EXPECT_EQ(scene.Service<Counter>().value, 7);
}

struct Other : SceneService {
  explicit Other(Scene&) {}
};

// Lookups are kept per scene and per type: many scenes (tests, the storage example) live at
// once, a lookup that found nothing must not hide a service added later, and a service kept
// for one type must not answer for another.
TEST(SceneServices, EachSceneFindsItsOwnServicesHoweverOftenAndInWhateverOrderItAsks) {
  Scene first, second;
  EXPECT_EQ(first.FindService<Counter>(), nullptr);
  Counter& firstCounter = first.AddService<Counter>(1);
  EXPECT_EQ(first.FindService<Counter>(), &firstCounter) << "added after a lookup found none";
  EXPECT_EQ(second.FindService<Counter>(), nullptr) << "the other scene's service answered";
  EXPECT_EQ(first.FindService<Other>(), nullptr);
  Other& secondOther = second.AddService<Other>();
  Counter& secondCounter = second.AddService<Counter>(2);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(first.FindService<Counter>(), &firstCounter) << round;
    EXPECT_EQ(second.FindService<Counter>(), &secondCounter) << round;
    EXPECT_EQ(second.FindService<Other>(), &secondOther) << round;
    EXPECT_EQ(first.FindService<Other>(), nullptr) << round;
  }
  {
    Scene third;
    EXPECT_EQ(third.FindService<Counter>(), nullptr) << "a scene made later starts with nothing";
    EXPECT_EQ(third.AddService<Counter>(3).value, 3);
    EXPECT_EQ(third.Service<Counter>().value, 3);
  }
  EXPECT_EQ(first.Service<Counter>().value, 1);
  EXPECT_EQ(second.Service<Counter>().value, 2);
}

// Counts the stages it is called at; runs at those of `stages`.
struct StageLog : SceneService {
  StageLog(Scene&, FrameStages stages, std::vector<std::string>* log, std::string name)
      : stages_(stages), log_(log), name_(std::move(name)) {}
  void OnStage(FrameStage stage, float) override { log_->push_back(name_ + ":" + std::to_string(static_cast<int>(stage))); }
  FrameStages Stages() const override { return stages_; }
  FrameStages stages_;
  std::vector<std::string>* log_;
  std::string name_;
};

struct EveryStage : SceneService {
  EveryStage(Scene&, std::vector<std::string>* log) : log_(log) {}
  void OnStage(FrameStage stage, float) override { log_->push_back("every:" + std::to_string(static_cast<int>(stage))); }
  std::vector<std::string>* log_;
};

// A service is called at the stages it names, in the order the services were added; one
// that names none is never called, and one that says nothing is called at every stage.
TEST(SceneServices, EachServiceRunsAtTheStagesItNamesInTheOrderTheyWereAdded) {
  Scene scene;
  std::vector<std::string> log;
  scene.AddService<StageLog>(StageBit(FrameStage::Tweens) | StageBit(FrameStage::Input), &log, "a");
  scene.AddService<EveryStage>(&log);
  scene.AddService<Counter>();
  struct Quiet : StageLog {
    using StageLog::StageLog;
  };
  scene.AddService<Quiet>(kNoStage, &log, "quiet");
  scene.Frame(0.025f);  // one and a half fixed steps: exactly one runs
  const std::vector<std::string> expected{"a:0",     "every:0", "every:1", "a:2",
                                          "every:2", "every:3", "every:4"};
  EXPECT_EQ(log, expected);
}

}  // namespace
