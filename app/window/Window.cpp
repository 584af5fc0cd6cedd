#include "app/window/Window.h"

#include "app/ExitCodes.h"
#include "app/FixedStep.h"
#include "app/GameSession.h"
#include "app/SoundRecording.h"
#include "app/window/WindowSound.h"
#include "app/StopSignals.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/GlWindow.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlInput.h"
#include "game/audio/AudioAssets.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr float kFixedFrame = static_cast<float>(FixedStep::kStepSeconds);

}  // namespace

std::string WindowUnavailableMessage(const std::string& missing) {
  return "roadmerge: cannot open the game window: " + missing +
         ".\n  To play without a window, run headless: roadmerge --headless --frames 3600 --bot"
         " (or --script FILE).\n  For a screenshot with no display: SDL_VIDEODRIVER=offscreen roadmerge --frames 300"
         " --screenshot shot.png";
}

int RunWindow(const AppOptions& options) {
  const Clock::time_point start = Clock::now();

  // A run that ends by itself (frames, a screenshot) may use an invisible window when there
  // is no display; one a person plays must be seen.
  engine::GlWindowOptions windowOptions;
  windowOptions.title = options.example ? "roadmerge - storage example" : "roadmerge";
  windowOptions.allowInvisible = options.frames.has_value() || !options.screenshotPath.empty();
  if (const char* size = std::getenv("ROADMERGE_WINDOW_SIZE")) {
    // A developer's knob for judging other screen shapes: "WIDTHxHEIGHT" in window points.
    int w = 0, h = 0;
    if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) windowOptions.size = {w, h};
  }
  engine::GlWindow window;
  std::string error;
  if (!window.Open(windowOptions, error)) {
    std::cerr << WindowUnavailableMessage(error) << "\n";
    return kExitNoWindow;
  }
  // Faulty sound assets stop the start like faulty configuration: before the store opens.
  Plugins::Code::Audio::AudioAssets audio;
  try {
    if (!options.example) audio = Plugins::Code::Audio::AudioAssets::Load(options.assetsDir);
  } catch (const std::exception& e) {
    std::cerr << "roadmerge: " << e.what() << "\n";
    return kExitStartFailed;
  }
  // The sound's start (synthesis, and opening the output, which mostly waits on the sound
  // system) runs beside the renderer's and the game's, which build programs and the scene.
  // It is done before the first frame, which may already play a sound. A recording takes
  // the place of the device: the sound is written in step with the frames.
  WindowSound sound;
  const bool withSound = !options.example && options.recordAudioPath.empty();
  std::jthread soundStart;  // after `audio` and `sound`: joined before either goes
  // SDL keeps its error text per thread and frees it only for threads it made itself: this
  // one hands its share back before it ends (a device that cannot open sets an error).
  if (withSound) soundStart = std::jthread([&sound, &audio] {
    sound.Prepare(audio);
    SDL_TLSCleanup();
  });

  engine::Renderer renderer;
  if (!renderer.Init("", error)) {
    std::cerr << WindowUnavailableMessage(error) << "\n";
    return kExitNoWindow;
  }

  // After the window opened (SDL sets handlers of its own): a signal ends the run the way
  // closing the window does.
  StopSignals signals;
  std::unique_ptr<GameSession> session;
  try {
    session = std::make_unique<GameSession>(options, options.example ? nullptr : &audio.cues);
  } catch (const std::exception& e) {
    std::cerr << "roadmerge: " << e.what() << "\n";
    return kExitStartFailed;
  }
  engine::Scene& scene = session->Scene();
  std::unique_ptr<SoundRecording> recording;
  try {
    if (!options.recordAudioPath.empty()) recording = std::make_unique<SoundRecording>(scene, audio, options.recordAudioPath);
  } catch (const std::exception& e) {
    std::cerr << "roadmerge: " << e.what() << "\n";
    return kExitStartFailed;
  }
  if (withSound) {
    soundStart.join();
    sound.Attach(scene);
  }
  engine::Vec2i pixels = window.DrawableSize();
  scene.SetScreenSize(engine::Vec2(pixels));
  engine::Log::Info("window: " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) + " pixels, " +
                    window.Description() + " (" + window.Driver() + ")");

  // A counted run steps fixed frames as fast as it can, like the headless runner, so it
  // plays the same game and measures the renderer; a played run draws at the display's rate
  // and steps the same fixed frames as the clock earns them.
  const bool counted = options.frames.has_value();
  window.SetVsync(!counted);
  engine::SdlInput input(window.Sdl());
  bool paused = false;
  bool quit = false;
  Clock::time_point last = Clock::now();
  FixedStep clock;
  Clock::time_point firstShown{};
  double renderSeconds = 0.0;
  int64_t drawn = 0;  // frames shown (a played run steps the game at its own rate)

  while (!quit && !session->Done() && StopSignals::Received() == 0) {
    engine::SdlInput::Result events;
    SDL_Event e;
    if (paused && SDL_WaitEventTimeout(&e, 500)) input.Handle(e, scene, events);
    while (SDL_PollEvent(&e)) input.Handle(e, scene, events);
    if (events.quit) break;
    if (events.background && !paused) {
      // In the background the game stops and what it has is on disk, in case the system
      // ends the app there.
      paused = true;
      sound.Pause(true);
      session->Store().Flush();
      engine::Log::Info("window: paused in the background");
    }
    if (events.foreground && paused) {
      paused = false;
      sound.Pause(false);
      last = Clock::now();  // the time away is not game time
      clock.Reset();
      engine::Log::Info("window: resumed");
    }
    if (paused) continue;
    if (events.resized || window.DrawableSize() != pixels) {
      pixels = window.DrawableSize();
      if (pixels.x > 0 && pixels.y > 0) scene.SetScreenSize(engine::Vec2(pixels));
    }

    const Clock::time_point now = Clock::now();
    int steps = counted ? 1 : clock.StepsFor(Seconds(now - last));
    last = now;
    if (session->Frames() == 0) steps = std::max(steps, 1);  // something to show at once
    for (int i = 0; i < steps && !session->Done(); ++i) session->Frame(kFixedFrame);

    const Clock::time_point renderStart = Clock::now();
    renderer.Render(scene, pixels);
    window.Swap();
    ++drawn;
    renderSeconds += Seconds(Clock::now() - renderStart);
    if (session->Frames() == 1) {
      firstShown = Clock::now();
      engine::Log::Info("window: first frame shown " + std::to_string(Seconds(firstShown - start)) + " s after start");
    }
    input.SyncTextInput(scene);
  }

  const Clock::time_point loopEnd = Clock::now();
  int code = 0;
  if (!options.screenshotPath.empty()) {
    // The picture of the scene as the run left it, drawn once more into the back buffer.
    renderer.Render(scene, pixels);
    const auto rgba = renderer.ReadPixels(pixels);
    if (!engine::PngWriter::Write(options.screenshotPath.string(), pixels.x, pixels.y, rgba, error)) {
      std::cerr << "roadmerge: " << error << "\n";
      code = 1;
    } else {
      engine::Log::Info("window: screenshot written to " + options.screenshotPath.string());
    }
  }
  const int64_t frames = session->Frames();
  if (!session->Finish()) code = kExitNotSaved;
  else if (code == 0 && StopSignals::Received() != 0) code = ExitForSignal(StopSignals::Received());
  if (recording && !recording->Finish(scene) && code == 0) code = 1;
  sound.Stop(scene);
  if (drawn > 1 && firstShown != Clock::time_point{}) {
    const double wall = Seconds(loopEnd - firstShown);
    char line[240];
    std::snprintf(line, sizeof line,
                  "window: %lld frames shown, %.1f frames per second, %.2f ms rendering per frame; %lld game steps",
                  static_cast<long long>(drawn), static_cast<double>(drawn - 1) / std::max(wall, 1e-9),
                  1000.0 * renderSeconds / static_cast<double>(drawn), static_cast<long long>(frames));
    engine::Log::Info(line);
    const engine::RenderStats& s = renderer.Stats();
    engine::Log::Info("window: last frame drew " + std::to_string(s.meshInstances) + " meshes (" +
                      std::to_string(s.meshesCulled) + " out of sight), " +
                      std::to_string(s.particles) + " particles, " + std::to_string(s.uiQuads) + " UI quads in " +
                      std::to_string(s.drawCalls) + " draw calls; " + std::to_string(s.textEntries) +
                      " text textures (" + std::to_string(s.textBytes / 1024) + " KiB)");
  }
  if (counted) std::cout << session->Summary(Seconds(Clock::now() - start)) << std::endl;
  return code;
}

}  // namespace app
