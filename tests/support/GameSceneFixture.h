// The real game scene (built by the same scene code as the game) on a temporary database,
// stepped at a fixed 1/60 s, with pointer input sent through the engine's pointer routing at
// the screen points the main camera projects: tests play as a finger would.
//
//   GameSceneFixture game;                 // new record, seed 1
//   game.Step(60);
//   game.Tap();
//   game.RunUntil([&] { return game.BuyInteractable(); }, 60 * 60);
//   game.ClickBuy();
//   game.Drag({0, 0}, scenes::DragTarget::Cell(1, 0));
//   game.Restart();                        // quit, reopen the same database, build again
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Keyboard.h"
#include "game/player/WallClock.h"
#include "scenes/GameSceneProbe.h"
#include "scenes/PointerGestures.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Scene;
class PreferenceStore;
class UIButton;
}  // namespace engine

namespace Plugins::Code::User {
struct PlayerData;
}
namespace Plugins::Code::Audio {
struct SoundCues;
}

namespace testing_support {

class GameSceneFixture {
 public:
  struct Options {
    // Folder with config/*.json; empty means the game's own assets folder.
    std::filesystem::path assetsDir;
    // Stored text of the progress record to start from (nullopt: a new game).
    std::optional<std::string> storedRecord;
    uint64_t seed = 1;
    // Build and start the scene in the constructor (false: call Build() yourself, e.g.
    // after writing keys into Store()).
    bool build = true;
    // The scene answers its moments with these sounds, as the window program's does (it must
    // outlive the fixture); none by default, as headless.
    const Plugins::Code::Audio::SoundCues* soundCues = nullptr;
    // The workshop board grows with the car's stage; most suites test the board's rules on the
    // whole board, so every cell is open unless a test asks for the board as authored.
    bool wholeBoardOpen = true;
    // The wall clock time away is counted by: stopped by default, so that no suite depends on
    // the date (a test of time away sets one).
    std::shared_ptr<const Plugins::Code::User::WallClock> clock;
  };

  GameSceneFixture();
  explicit GameSceneFixture(Options options);
  ~GameSceneFixture();
  GameSceneFixture(const GameSceneFixture&) = delete;
  GameSceneFixture& operator=(const GameSceneFixture&) = delete;

  static std::filesystem::path GameAssetsDir();

  // Builds and starts the scene (creation steps run; start steps run in the first Step).
  void Build();
  // Ends the scene: with `quit` the application-quit step runs (and the store flushes);
  // without it the scene is simply dropped, as when the process is killed between frames.
  // Then the store is closed and reopened from its file and the scene is built again.
  void Restart(bool quit = true);
  // The application-quit step of the running scene (once).
  void Quit();

  engine::Scene& Scene();
  scenes::GameSceneProbe& Probe();
  engine::PreferenceStore& Store();
  const std::filesystem::path& SavePath() const { return savePath_; }

  // --- time ---------------------------------------------------------------------------------
  static constexpr float kFrame = 1.f / 60.f;
  void Step(int frames = 1);
  void RunSeconds(float seconds);
  // Steps until `done` holds (checked before each frame) or `maxFrames` ran; true if it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  int64_t FrameCount() const { return frames_; }

  // --- input (each returns once its gesture has been sent; false when its target had no
  // point on screen) ---------------------------------------------------------------------------
  bool Tap();
  bool Click(const engine::UIButton& button);
  bool ClickAt(engine::Vec2 screenPoint);
  bool ClickBuy();
  bool ClickBonus(scenes::BonusKind kind);
  bool ClickBox();
  bool ClickBoxEntry(int displayIndex);
  bool CloseBox();
  // Drags the detail in cell (x, 0, z) to `to` in several drag events.
  bool Drag(engine::Vec2i fromCell, const scenes::DragTarget& to, int moves = 6);
  void PressKey(engine::Key key);

  // --- what the game shows ----------------------------------------------------------------------
  Plugins::Code::Merge::DetailGrid& Grid();
  Plugins::Code::User::PlayerDataHolder& Holder();
  Plugins::Code::User::PlayerData& Record();
  std::optional<scenes::EnemyState> EnemyOnRoad();
  bool BonusViewShown();
  bool BonusButtonsReady();
  bool BuyInteractable();
  const char* Lesson();
  std::vector<std::optional<int>> Board();
  std::optional<int> LevelAt(int x, int z);
  std::vector<int> BoxPanel();
  // The record as the store holds it now (what a restart would read).
  std::string StoredRecordText();

 private:
  bool Run(bool hadPoint);

  Options options_;
  std::filesystem::path dir_;
  std::filesystem::path savePath_;
  std::unique_ptr<engine::PreferenceStore> store_;
  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<scenes::GameSceneProbe> probe_;
  std::unique_ptr<scenes::PointerGestures> gestures_;
  int64_t frames_ = 0;
};

}  // namespace testing_support
