/*
 * Plays one game session from start to end with no window and turns the outcome into a process
 * exit code. The session, and the sound recording when a path for it is given, are built first;
 * then frames of a fixed length are stepped until the session is done or a stop signal has been
 * received. Finish, recording, summary and exit code follow in that order, because each reads what
 * the one before it settled. Wall-clock time is measured for the log and the summary but never
 * passed to a frame.
 */
#include "app/HeadlessRunner.h"

#include "app/ExitCodes.h"
#include "app/GameSession.h"
#include "app/SoundRecording.h"
#include "app/StopSignals.h"
#include "engine/core/Log.h"
#include "game/audio/AudioAssets.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace app {

int RunHeadless(const AppOptions& options) {
  using Clock = std::chrono::steady_clock;
  constexpr float kFrame = 1.f / 60.f;
  StopSignals signals;
  const auto start = Clock::now();
  std::unique_ptr<GameSession> session;
  // A headless run reads no sound, unless it is to record it.
  Plugins::Code::Audio::AudioAssets audio;
  // Declared after the session and the audio it is built from, so on every return it is destroyed
  // before both.
  std::unique_ptr<SoundRecording> recording;
  try {
    const bool record = !options.recordAudioPath.empty();
    if (record) audio = Plugins::Code::Audio::AudioAssets::Load(options.assetsDir);
    session = std::make_unique<GameSession>(options, record ? &audio.cues : nullptr);
    if (record) recording = std::make_unique<SoundRecording>(session->Scene(), audio, options.recordAudioPath);
  } catch (const std::bad_alloc&) {
    // Reading the content can run out too, before the scene's own build says so.
    engine::Log::Error("roadmerge: out of memory while starting from '" + options.assetsDir.string() + "'");
    return kExitStartFailed;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("roadmerge: ") + e.what());
    return kExitStartFailed;
  }
  const auto built = Clock::now();
  bool first = true;
  // The signal is looked at between frames, so a frame is never cut short. A session that is done
  // at once skips the loop but is still finished and summarised.
  while (!session->Done() && StopSignals::Received() == 0) {
    try {
      session->Frame(kFrame);
    } catch (const std::bad_alloc&) {
      // What the frames before committed is on disk; this frame's change may not be.
      session->Abandon();
      std::fputs("roadmerge: out of memory during play; the last frame's progress may not be saved\n", stderr);
      return kExitNotSaved;
    }
    if (first) {
      first = false;
      // Counted from the start, so it includes the build: 400 ms of building and a 20 ms frame log
      // 400 and 420.
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const double buildMs = std::chrono::duration<double, std::milli>(built - start).count();
      engine::Log::Info("roadmerge: start-up " + std::to_string(buildMs) + " ms, first frame done at " +
                        std::to_string(ms) + " ms");
    }
  }
  const bool saved = session->Finish();
  const bool recorded = !recording || recording->Finish(session->Scene());
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const std::string summary = session->Summary(wall);
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  // Lost progress outranks a failed recording, and both outrank the signal: an interrupted run
  // whose save failed returns kExitNotSaved, not 128 plus the signal.
  if (!saved) return kExitNotSaved;
  if (!recorded) return kExitStartFailed;
  return StopSignals::Received() != 0 ? ExitForSignal(StopSignals::Received()) : kExitOk;
}

}  // namespace app
