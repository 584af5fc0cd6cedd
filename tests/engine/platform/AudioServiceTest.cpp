// The game's way to sound: requests pass to a backend with the frame that asked, nothing
// passes while effects are off, a backend attached late hears the current switches, and
// without a backend the requests are only kept (the latest few).
#include "engine/core/Scene.h"
#include "engine/platform/AudioService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each call into a line of text in order of arrival, so a test can compare the whole
// sequence at once. The cast drops the fraction, so 3.f semitones read as "pitch 3".
struct RecordingBackend : engine::AudioBackend {
  std::vector<std::string> heard;
  void PlayEffect(std::string_view name, const engine::EffectRequest& r) override {
    heard.push_back(std::string(name) + " frame " + std::to_string(r.frame) + " pitch " +
                    std::to_string(static_cast<int>(r.semitones)));
  }
  void SetMusicOn(bool on) override { heard.push_back(std::string("music ") + (on ? "on" : "off")); }
  void SetEffectsOn(bool on) override { heard.push_back(std::string("effects ") + (on ? "on" : "off")); }
  void EndFrame() override { heard.push_back("end of frame"); }
};

TEST(AudioService, PassesRequestsWithTheirFrameWhileEffectsAreOn) {
  engine::Scene scene;
  scene.RunCreationSteps();
  auto& audio = scene.AddService<engine::AudioService>();
  // Switched off while no backend is attached, so SetBackend below has to report it.
  audio.SetMusicOn(false);
  RecordingBackend backend;
  audio.SetBackend(&backend);
  EXPECT_EQ(backend.heard, (std::vector<std::string>{"effects on", "music off"}));
  backend.heard.clear();

  // The request after this first frame carries the number 1, and its text lands between the two
  // "end of frame" entries.
  scene.Frame(1.f / 60.f);
  audio.PlayEffect("merge", {.semitones = 3.f});
  audio.SetEffectsOn(false);
  // Asked for while effects are off: it does not reach the backend and does not count, which is
  // why PlayedCount is 1 below.
  audio.PlayEffect("coin");
  audio.SetEffectsOn(true);
  scene.Frame(1.f / 60.f);
  EXPECT_EQ(backend.heard, (std::vector<std::string>{"end of frame", "merge frame 1 pitch 3", "effects off",
                                                     "effects on", "end of frame"}));
  EXPECT_EQ(audio.PlayedCount(), 1u);
  audio.SetBackend(nullptr);
  audio.PlayEffect("tap");
  EXPECT_EQ(backend.heard.size(), 5u) << "a detached backend hears nothing more";
}

TEST(AudioService, KeepsOnlyTheLatestRequestsWithoutABackend) {
  engine::Scene scene;
  auto& audio = scene.AddService<engine::AudioService>();
  // Ten more than fit, numbered from 0: shot0 to shot9 drop out, so the oldest one kept is shot10,
  // while PlayedCount still counts them all.
  for (size_t i = 0; i < engine::AudioService::kKeptRequests + 10; ++i) audio.PlayEffect("shot" + std::to_string(i));
  EXPECT_EQ(audio.PlayedCount(), engine::AudioService::kKeptRequests + 10);
  ASSERT_EQ(audio.Recent().size(), engine::AudioService::kKeptRequests);
  EXPECT_EQ(audio.Recent().front().name, "shot10");
  EXPECT_EQ(audio.Recent().back().name, "shot" + std::to_string(engine::AudioService::kKeptRequests + 9));
}

}  // namespace
