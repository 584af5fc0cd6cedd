// Start-up of the social SDK and its hide callback, on a scene holding only the initializer
// (the SDK is the engine's desktop implementation, which tests can make fail or hide).
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/SocialSdk.h"
#include "startup/SocialSdkInitializer.h"

#include <gtest/gtest.h>

namespace {

struct SdkScene {
  explicit SdkScene(bool alreadyInitialized = false, bool failInit = false) {
    auto& sdk = scene.AddService<engine::SocialSdk>();
    if (alreadyInitialized) sdk.MarkInitialized();
    sdk.failInit = failInit;
    scene.CreateNode("SocialSdkInitializer").AddComponent<Code::SocialSdkInitializer>();
    engine::StartScene(scene);
  }
  engine::SocialSdk& Sdk() { return scene.Service<engine::SocialSdk>(); }
  engine::Scene scene;
};

TEST(SocialSdkInitializer, InitialisesOnceAndActivatesOnSuccess) {
  engine::LogCapture log;
  SdkScene s;
  EXPECT_EQ(s.Sdk().InitCalls(), 1);
  EXPECT_EQ(s.Sdk().Activations(), 1);
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(SocialSdkInitializer, AnSdkAlreadyUpIsOnlyActivated) {
  SdkScene s(true);
  EXPECT_EQ(s.Sdk().InitCalls(), 0);
  EXPECT_EQ(s.Sdk().Activations(), 1);
}

TEST(SocialSdkInitializer, AFailedStartLogsOnePlainLineAndActivatesNothing) {
  engine::LogCapture log;
  SdkScene s(false, true);
  EXPECT_EQ(s.Sdk().Activations(), 0);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Social SDK failed to initialise"), 1);
  s.scene.Frame(1.f / 60.f);  // the scene plays on
  EXPECT_GT(s.scene.Time().TimeSinceStart(), 0.0);
}

TEST(SocialSdkInitializer, HidingStopsTheClockAndShowingRestoresNormalSpeed) {
  SdkScene s;
  s.scene.Time().SetTimeScale(5.f);  // a debug key had sped it up
  s.Sdk().SimulateHide(false);
  EXPECT_EQ(s.scene.Time().TimeScale(), 0.f);
  const double before = s.scene.Time().TimeSinceStart();
  s.scene.Frame(0.5f);
  EXPECT_EQ(s.scene.Time().TimeSinceStart(), before);
  s.Sdk().SimulateHide(true);
  EXPECT_EQ(s.scene.Time().TimeScale(), 1.f);
}

}  // namespace
