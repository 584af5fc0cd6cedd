/*
 * Renders the sound bank and opens the mixer, then connects the mixer to the scene's audio service
 * in a separate step. Prepare lets no exception out and leaves its outcome in members: a filled
 * bank, a reason for having no output, or a stored exception. Attach reads them without a lock, so
 * Prepare must have finished first, for example by joining its thread.
 */
#include "app/window/WindowSound.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AudioService.h"
#include "game/audio/AudioAssets.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace app {

std::string MusicDescription(const engine::audio::SoundBank& bank) {
  const engine::audio::RenderedMusic* music = bank.Music();
  if (!music) return "no music";
  double seconds = 0.0;
  // Adds up sample counts despite the name; the division by the rate below makes them seconds:
  // 4,608,000 at 48,000 Hz prints 96.0 s.
  for (const auto& section : music->sections) seconds += static_cast<double>(section.body);
  char text[120];
  std::snprintf(text, sizeof text, "%zu music sections (%.1f s) in %zu pieces", music->sections.size(),
                seconds / bank.SampleRate(), music->pieces.size());
  return text;
}

void WindowSound::Prepare(const Plugins::Code::Audio::AudioAssets& assets) {
  try {
    engine::MixerPlayer::Options options;
    const char* trace = std::getenv("ROADMERGE_AUDIO_TRACE");
    // Unset, empty and "0" all leave the trace off.
    options.trace = trace && *trace && std::string(trace) != "0";
    // Made before the output opens: its mixing thread would only compete for the time. The
    // output keeps the rate asked for (it converts for the device itself).
    const auto start = std::chrono::steady_clock::now();
    bank_ = engine::audio::SoundBank::Render(assets.bank, options.sampleRate);
    renderMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::string why;
    if (!mixer_.Open(options, why)) {
      // An empty bank is how Attach knows to play silently.
      bank_.reset();
      noOutput_ = why;
      return;
    }
    mixer_.Load(*bank_);
  } catch (...) {
    // An exception leaving a thread's function would end the program, so it is kept for Attach to
    // rethrow on the caller's thread.
    failure_ = std::current_exception();
  }
}

void WindowSound::Attach(engine::Scene& scene) {
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  if (!bank_) {
    engine::Log::Info("audio: no sound output (" + noOutput_ + "); playing silently");
    return;
  }
  scene.Service<engine::AudioService>().SetBackend(&mixer_);
  char line[200];
  std::snprintf(line, sizeof line, "audio: %zu effects and %s synthesised in %.1f ms; ", bank_->Effects().size(),
                MusicDescription(*bank_).c_str(), renderMs_);
  engine::Log::Info(line + mixer_.Description());
}

void WindowSound::Pause(bool paused) { mixer_.Pause(paused); }

void WindowSound::Stop(engine::Scene& scene) {
  // The example scene plays no sound and has no audio service.
  auto* service = scene.FindService<engine::AudioService>();
  // Detaches before closing, and only if the backend is still this mixer, so another one stays in
  // place.
  if (service && service->Backend() == &mixer_) service->SetBackend(nullptr);
  mixer_.Close();
}

}  // namespace app
