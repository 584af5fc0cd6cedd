/*
 * Runs a game scene on a database file in a private temporary directory and plays it through
 * simulated input. The constructor prepares the directory, store, starting record and random seed
 * before the scene is built, because the build may depend on them. Input methods take a screen
 * point, queue a gesture and step frames until the queue is idle, so one call finishes before the
 * next begins. The scene holds a pointer to the store, and the probe and gestures are made on the
 * scene, so teardown runs gestures, probe, scene, store.
 */
#include "tests/support/GameSceneFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "game/merge/DetailGrid.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerData.h"
#include "game/storage/PlayerStorageObject.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameScene.h"

#include <atomic>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace testing_support {

namespace {

// The process id keeps parallel test processes apart and the counter keeps fixtures within one
// process apart. For process 4242 the first names end in 4242-0 and 4242-1. create_directory
// returns false for a directory that already exists, so a leftover one is skipped, not reused.
std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    auto dir = base / ("roadmerge-scene-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) return dir;
  }
  throw std::runtime_error("GameSceneFixture: cannot create a temporary directory");
}

}  // namespace

GameSceneFixture::GameSceneFixture() : GameSceneFixture(Options{}) {}

GameSceneFixture::GameSceneFixture(Options options) : options_(std::move(options)) {
  if (options_.assetsDir.empty()) options_.assetsDir = GameAssetsDir();
  dir_ = MakeTempDir();
  savePath_ = dir_ / "prefs.sqlite3";
  store_ = engine::PreferenceStore::Open(savePath_);
  if (options_.storedRecord)
    store_->SetString(Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey, *options_.storedRecord);
  // Seeded before Build so that draws made while building follow the seed too. Restart does not
  // seed again: the sequence carries on.
  engine::Random::Seed(options_.seed);
  if (options_.build) Build();
}

// The store is reset by hand because members are destroyed only after this body, and the database
// has to be closed before its directory is deleted. A failed deletion lands in ec and is ignored,
// so it does not throw from the destructor.
GameSceneFixture::~GameSceneFixture() {
  gestures_.reset();
  probe_.reset();
  scene_.reset();
  store_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Three parent steps: /src/tests/support/GameSceneFixture.cpp gives /src/tests/support,
// /src/tests, then /src.
std::filesystem::path GameSceneFixture::GameAssetsDir() {
  // tests/support/ -> the source tree's assets/.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

void GameSceneFixture::Build() {
  if (scene_) throw std::logic_error("GameSceneFixture::Build: the scene is already built");
  scene_ = std::make_unique<engine::Scene>();
  probe_ = std::make_unique<scenes::GameSceneProbe>(*scene_);
  gestures_ = std::make_unique<scenes::PointerGestures>(*scene_);
  scenes::GameSceneOptions options;
  options.assetsDir = options_.assetsDir;
  options.store = store_.get();
  options.soundCues = options_.soundCues;
  options.clock = options_.clock ? options_.clock : std::make_shared<const Plugins::Code::User::StoppedWallClock>();
  // Declared outside the if because options.configs points at it until BuildGameScene has run.
  scenes::GameConfigs configs;
  if (options_.wholeBoardOpen) {
    configs = scenes::GameConfigs::Load(options_.assetsDir);
    // Changes only this loaded copy; the files on disk keep the authored cells.
    for (auto& stage : configs.content.car.stages) stage.workshopCells.reset();
    options.configs = &configs;  // copied by the scene
  }
  scenes::BuildGameScene(*scene_, options);
}

// Does nothing before Build or after an earlier quit, so Quit followed by Restart runs the quit
// step once.
void GameSceneFixture::Quit() {
  if (scene_ && !scene_->HasQuit()) scene_->Quit();
}

// References taken earlier from Scene(), Probe() or Store() dangle afterwards, since those objects
// are replaced. The frame count continues.
void GameSceneFixture::Restart(bool quit) {
  if (quit) Quit();
  gestures_.reset();
  probe_.reset();
  scene_.reset();
  // Closing commits whatever earlier frames handed over, as the writer thread would have
  // done by the time a killed process is restarted.
  store_.reset();
  store_ = engine::PreferenceStore::Open(savePath_);
  Build();
}

// Scene() and Probe() need a built scene; Store() works from construction on.
engine::Scene& GameSceneFixture::Scene() { return *scene_; }
scenes::GameSceneProbe& GameSceneFixture::Probe() { return *probe_; }
engine::PreferenceStore& GameSceneFixture::Store() { return *store_; }

void GameSceneFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Fed before the frame so that this frame already sees the input.
    gestures_->Feed();
    scene_->Frame(kFrame);
    ++frames_;
  }
}

// Rounds to the nearest frame: 0.99 s is 59.4 frames and runs 59, while 0.005 s is 0.3 and runs
// none.
void GameSceneFixture::RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

bool GameSceneFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  // Checks once more, so a condition met by the last permitted frame still counts.
  return done();
}

// The result only passes on whether a point was found; it does not tell whether the game reacted.
bool GameSceneFixture::Run(bool hadPoint) {
  while (!gestures_->Idle()) Step();
  return hadPoint;
}

bool GameSceneFixture::Tap() {
  const auto p = probe_->TapPoint();
  // The point is fixed before the first frame, so the click does not follow a target that moves
  // meanwhile.
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

bool GameSceneFixture::Click(const engine::UIButton& button) {
  const auto p = probe_->ButtonPoint(&button);
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

bool GameSceneFixture::ClickAt(engine::Vec2 screenPoint) {
  gestures_->Click([screenPoint] { return std::optional<engine::Vec2>(screenPoint); });
  return Run(true);
}

bool GameSceneFixture::ClickBuy() {
  const auto p = probe_->BuyPoint();
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

bool GameSceneFixture::ClickBonus(scenes::BonusKind kind) {
  const auto p = probe_->BonusPoint(kind);
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

bool GameSceneFixture::ClickBox() {
  const auto p = probe_->BoxPoint();
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

bool GameSceneFixture::ClickBoxEntry(int displayIndex) {
  const auto p = probe_->BoxEntryPoint(displayIndex);
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

bool GameSceneFixture::CloseBox() {
  const auto p = probe_->BoxClosePoint();
  if (p) gestures_->Click([p] { return p; });
  return Run(p.has_value());
}

// The start point is fixed, but the target is looked up again whenever the gesture asks, so a
// moving target is followed. Both must have a point beforehand, otherwise nothing is queued.
// fromCell.y carries the cell's z.
bool GameSceneFixture::Drag(engine::Vec2i fromCell, const scenes::DragTarget& to, int moves) {
  const auto from = probe_->CellPoint(fromCell.x, fromCell.y);
  const bool hasTarget = probe_->TargetPoint(to).has_value();
  if (from && hasTarget) {
    scenes::GameSceneProbe* probe = probe_.get();
    gestures_->Drag([from] { return from; }, [probe, to] { return probe->TargetPoint(to); }, moves);
  }
  return Run(from && hasTarget);
}

void GameSceneFixture::PressKey(engine::Key key) {
  gestures_->Key(key);
  Run(true);
}

Plugins::Code::Merge::DetailGrid& GameSceneFixture::Grid() {
  auto* grid = probe_->Grid();
  if (!grid) throw std::logic_error("GameSceneFixture: the scene has no DetailGrid");
  return *grid;
}

Plugins::Code::User::PlayerDataHolder& GameSceneFixture::Holder() {
  auto* holder = probe_->Holder();
  if (!holder) throw std::logic_error("GameSceneFixture: the scene has no PlayerDataHolder");
  return *holder;
}

// Throws as Holder() does when the scene has no holder.
Plugins::Code::User::PlayerData& GameSceneFixture::Record() { return Holder().PlayerData(); }

// These queries step no frames, so they show the state the last frame left.
std::optional<scenes::EnemyState> GameSceneFixture::EnemyOnRoad() { return probe_->EnemyOnRoad(); }
bool GameSceneFixture::BonusViewShown() { return probe_->BonusChoiceShown(); }
bool GameSceneFixture::BonusButtonsReady() { return probe_->BonusButtonsReady(); }
bool GameSceneFixture::BuyInteractable() { return probe_->BuyInteractable(); }
const char* GameSceneFixture::Lesson() { return probe_->Lesson(); }
std::vector<std::optional<int>> GameSceneFixture::Board() { return probe_->BoardLevels(); }
std::optional<int> GameSceneFixture::LevelAt(int x, int z) { return probe_->LevelAt(x, z); }
std::vector<int> GameSceneFixture::BoxPanel() { return probe_->BoxPanelLevels(); }
std::string GameSceneFixture::StoredRecordText() { return probe_->StoredRecordText(); }

}  // namespace testing_support
