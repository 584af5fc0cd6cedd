// Builds the whole game scene (world, HUD, overlays, tutorial, the composition root and the
// start-up helpers) and starts it: the window program, the headless runner and the tests
// all run this one function, so they play the same game.
#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Scene;
class PreferenceStore;
}  // namespace engine

namespace Plugins::Code::Audio {
struct SoundCues;
}
namespace Plugins::Code::User {
class WallClock;
}

namespace scenes {

struct GameConfigs;

struct GameSceneOptions {
  // Folder holding config/<RecordName>.json.
  std::filesystem::path assetsDir;
  // When set, these records are copied instead of loading them from assetsDir (a caller that
  // checks the assets before it opens the store).
  const GameConfigs* configs = nullptr;
  // The progress database. Empty: a store in memory only (nothing survives the scene).
  std::filesystem::path savePath;
  // When set, used instead of opening savePath; it must outlive the scene (tests reopen one
  // store across two scenes this way).
  engine::PreferenceStore* store = nullptr;
  // When set, the scene answers its moments with these sounds (a director is built); a
  // headless scene has none and loads no sound at all.
  const Plugins::Code::Audio::SoundCues* soundCues = nullptr;
  // The wall clock time away is counted by (null: the system's; a stopped clock turns time
  // away off: nothing is credited and no save time is written).
  std::shared_ptr<const Plugins::Code::User::WallClock> clock;
  // The developer's time-scale keys (Q, W, E, R: 1x, 2x, 5x, 10x). The desktop program has
  // them; the browser's player build leaves them out unless its address asks for them.
  bool timeKeys = true;
  // Layout of the screen the scene starts with (the window may resize it later).
  float screenWidth = 540.f;
  float screenHeight = 960.f;
};

// Sort orders of the screen canvases: later layers draw on top and take input first.
inline constexpr int kHudSortOrder = 0;
inline constexpr int kOverlaySortOrder = 10;
inline constexpr int kEffectsSortOrder = 15;
inline constexpr int kTutorialSortOrder = 20;

// Builds the scene into the empty `scene` and runs its start-up (registration, injection,
// creation steps); start steps run in the first Frame. Configuration errors throw
// PersistentStorage::ConfigError, authoring faults engine::InjectionError, before any frame.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);

// Adds every service the game's components use, but the store (and the configuration, which
// BuildGameScene adds): the one list, shared by the game scene and the small scenes tests
// build by hand, so that a new service is added in one place.
void AddEngineServices(engine::Scene& scene);

}  // namespace scenes
