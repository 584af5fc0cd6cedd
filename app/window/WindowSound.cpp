#include "app/window/WindowSound.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AudioService.h"
#include "game/audio/AudioAssets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

void WindowSound::Start(engine::Scene& scene, const Plugins::Code::Audio::AudioAssets& assets) {
  engine::MixerPlayer::Options options;
  const char* trace = std::getenv("ROADMERGE_AUDIO_TRACE");
  options.trace = trace && *trace && std::string(trace) != "0";
  // Made before the output opens: its mixing thread would only compete for the time. The
  // output keeps the rate asked for (it converts for the device itself).
  const auto start = std::chrono::steady_clock::now();
  bank_ = engine::audio::SoundBank::Render(assets.bank, options.sampleRate);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::string why;
  if (!mixer_.Open(options, why)) {
    bank_.reset();
    engine::Log::Info("audio: no sound output (" + why + "); playing silently");
    return;
  }
  mixer_.Load(*bank_);
  scene.Service<engine::AudioService>().SetBackend(&mixer_);
  const double loopSeconds =
      bank_->Music() ? static_cast<double>(bank_->Music()->Samples().size()) / bank_->SampleRate() : 0.0;
  char line[160];
  std::snprintf(line, sizeof line, "audio: %zu effects and a %.1f s music loop synthesised in %.1f ms; ",
                bank_->Effects().size(), loopSeconds, ms);
  engine::Log::Info(line + mixer_.Description());
}

void WindowSound::Pause(bool paused) { mixer_.Pause(paused); }

void WindowSound::Stop(engine::Scene& scene) {
  // The example scene plays no sound and has no audio service.
  auto* service = scene.FindService<engine::AudioService>();
  if (service && service->Backend() == &mixer_) service->SetBackend(nullptr);
  mixer_.Close();
}

}  // namespace app
