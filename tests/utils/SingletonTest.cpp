/*
 * Checks how Singleton registers, rejects and clears instances by driving a real scene through its
 * creation step and frames. Audio appends its Initialize and Shutdown calls to the global gCalls,
 * so a test can compare both the calls and their order. The registration is static per type and
 * outlives a test, which is why the fixture clears it before and after each one.
 */
#include "engine/core/Scene.h"
#include "utils/Singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Plugins::VantoUtils::Singleton;

namespace {

std::vector<std::string> gCalls;

class Audio : public Singleton<Audio> {
 public:
  explicit Audio(std::string n = "audio") : name(std::move(n)) {}
  std::string name;
  bool failShutdown = false;

 protected:
  void Initialize() override { gCalls.push_back(name + ":init"); }
  void Shutdown() override {
    gCalls.push_back(name + ":shutdown");
    if (failShutdown) throw std::runtime_error("shutdown failed");
  }
};

// Another type has a registration of its own.
class Music : public Singleton<Music> {};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    Audio::Mock(nullptr);
    Music::Mock(nullptr);
  }
  // Runs before the scene member is destroyed, so an Audio that dies with the scene no longer
  // finds itself registered and OnDestroy skips Shutdown.
  void TearDown() override {
    Audio::Mock(nullptr);
    Music::Mock(nullptr);
  }
  engine::Scene scene;
};

TEST_F(SingletonTest, TheFirstRegistersADuplicateDestroysItsOwnNode) {
  Audio& first = scene.CreateNode("first").AddComponent<Audio>("first");
  engine::SceneNode& second = scene.CreateNode("second");
  second.AddComponent<Audio>("second");
  scene.CreateNode("music").AddComponent<Music>();
  scene.RunCreationSteps();

  EXPECT_EQ(Audio::Instance(), &first);
  EXPECT_NE(Music::Instance(), nullptr);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first:init"})) << "the duplicate does nothing else";
  // The handle can still be asked after the frame, when the reference to the node may no longer be
  // used.
  engine::Handle<engine::SceneNode> duplicate(second);
  scene.Frame(0.02f);
  EXPECT_TRUE(duplicate.IsDestroyed()) << "its whole node goes";
  EXPECT_EQ(Audio::Instance(), &first) << "the duplicate leaves the registration alone";
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first:init"}));

  scene.Destroy(first.Node());
  scene.Frame(0.02f);
  EXPECT_EQ(Audio::Instance(), nullptr);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first:init", "first:shutdown"}));

  // With the first gone, a new one registers.
  Audio& third = scene.CreateNode("third").AddComponent<Audio>("third");
  // No further RunCreationSteps is needed: once it has run, AddComponent registers the component
  // at once.
  EXPECT_EQ(Audio::Instance(), &third);
}

TEST_F(SingletonTest, MockOverwritesWithoutChecksAndShutdownFailureStillClears) {
  scene.RunCreationSteps();
  Audio& real = scene.CreateNode("real").AddComponent<Audio>("real");
  Audio stray("stray");  // never attached: stands in for a test double
  Audio::Mock(&stray);
  EXPECT_EQ(Audio::Instance(), &stray);
  // OnDestroy compares the registration with the dying object, so without this line Shutdown would
  // not run and nothing would throw.
  Audio::Mock(&real);

  real.failShutdown = true;
  scene.Destroy(real.Node());
  EXPECT_THROW(scene.Frame(0.02f), std::runtime_error);
  EXPECT_EQ(Audio::Instance(), nullptr) << "cleared although Shutdown threw";
}

TEST_F(SingletonTest, DontDestroyIsRecordedOnTheRegisteredInstanceOnly) {
  engine::SceneNode& a = scene.CreateNode("a");
  // Set before RunCreationSteps because OnCreate reads dontDestroy once, and only after the
  // duplicate check.
  a.AddComponent<Audio>("a").dontDestroy = true;
  engine::SceneNode& b = scene.CreateNode("b");
  Audio& dup = b.AddComponent<Audio>("b");
  dup.dontDestroy = true;
  scene.RunCreationSteps();
  EXPECT_TRUE(Audio::Instance()->SurvivesSceneChanges());
  EXPECT_FALSE(dup.SurvivesSceneChanges());
}

}  // namespace
