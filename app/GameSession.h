// One run of roadmerge: the store opened at the save path, the random source seeded, the game
// scene (or the storage example) built by the scene code, and the input drivers that play it
// (a script, the autoplayer). The headless runner and the window program both step it, so a
// window run and a headless run of the same options play the same game.
//
// Order of ownership: the store outlives the scene, the scene outlives the drivers.
#pragma once

#include "app/AppOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class InstanceLock;
class Scene;
class PreferenceStore;
}  // namespace engine

namespace Plugins::Code::Audio {
struct SoundCues;
}

namespace scenes {
class GameSceneProbe;
class PointerGestures;
}  // namespace scenes

namespace app {

class AutoPlayer;
class RunTally;
class ScriptPlayer;

class GameSession {
 public:
  // Throws PersistentStorage::ConfigError / engine::InjectionError for faulty assets or
  // scene authoring, std::runtime_error for a script that does not parse or a save that
  // another running copy holds (nothing of the save is read or written then). With
  // `soundCues` the game scene answers its moments with sounds (the window program);
  // without, it is silent and loads nothing of sound (headless).
  explicit GameSession(const AppOptions& options, const Plugins::Code::Audio::SoundCues* soundCues = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // After an allocation failure: lets go of the scene, the store and the drivers without
  // destroying them (their teardown allocates and would throw again, aborting the process);
  // only for a process that is about to end. What the writer committed stays on disk.
  void Abandon();

  engine::Scene& Scene() { return *scene_; }
  engine::PreferenceStore& Store() { return *store_; }
  // The game scene's probe (null for the storage example).
  scenes::GameSceneProbe* Probe() { return probe_.get(); }

  // This frame's scripted and autoplayed input, then one frame of `deltaTime` seconds.
  void Frame(float deltaTime);
  int64_t Frames() const { return frames_; }
  // The frame budget is spent or the script said quit.
  bool Done() const;

  // The application-quit steps and the store's flush; once, on every normal way out. False
  // when progress could not be saved (UnsavedKeys() says what; the error is logged).
  bool Finish();
  bool Finished() const { return finished_; }
  const std::vector<std::string>& UnsavedKeys() const { return unsaved_; }

  // The game comes back to the front (the browser's page shown again): the time away since the
  // last save is credited and the welcome-back screen says so.
  void ComeBack();

  // The one-line JSON summary of the run (call after Finish()).
  std::string Summary(double wallSeconds);

 private:
  AppOptions options_;
  std::unique_ptr<engine::InstanceLock> lock_;  // held while the store is open
  std::unique_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<scenes::GameSceneProbe> probe_;
  std::unique_ptr<RunTally> tally_;
  std::unique_ptr<scenes::PointerGestures> gestures_;
  std::unique_ptr<ScriptPlayer> script_;
  std::unique_ptr<AutoPlayer> bot_;
  int64_t frames_ = 0;
  bool finished_ = false;
  std::vector<std::string> unsaved_;
};

}  // namespace app
