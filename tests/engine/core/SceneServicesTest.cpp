// Services are made once, by whoever builds the scene; asking never makes one.
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
