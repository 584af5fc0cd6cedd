#include "app/GameSession.h"

#include "app/AutoPlayer.h"
#include "app/BotTapping.h"
#include "app/RunSummary.h"
#include "app/RunTally.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/PreferenceStore.h"
#include "game/player/PlayerDataHolder.h"
#include "game/storage/PlayerStorageObject.h"
#include "game/player/WallClock.h"
#include "game/storage/PlayerStorageObject.h"
#include "game/storage/SoundSettingsStorageObject.h"
#include "game/ui/SoundSettingsView.h"
#include "game/weapons/WelcomeBack.h"
#include "scenes/ExampleScene.h"
#include "scenes/GameConfigs.h"
#include "scenes/GameScene.h"
#include "scenes/GameSceneProbe.h"
#include "scenes/PointerGestures.h"

#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>

namespace app {

GameSession::GameSession(const AppOptions& options, const Plugins::Code::Audio::SoundCues* soundCues)
    : options_(options) {
  // Parse first: a bad script must stop the run before the store is opened.
  std::shared_ptr<const Script> script = options_.script;
  if (!script && !options_.scriptPath.empty()) {
    auto loaded = std::make_shared<Script>(LoadScript(options_.scriptPath));
    if (!loaded->ok()) throw std::runtime_error(loaded->error);
    script = std::move(loaded);
  }
  if (options_.seed) engine::Random::Seed(*options_.seed);
  // Faulty assets stop the run before the store is opened, so the save stays untouched.
  std::optional<scenes::GameConfigs> configs;
  if (!options_.example) configs = scenes::GameConfigs::Load(options_.assetsDir);
  std::optional<TapRhythm> tapping;
  if (options_.bot && !options_.example) tapping = TapRhythm::Find(options_.assetsDir, options_.botTap);

  // One running copy per save: a second would overwrite this one's progress with its own.
  std::string lockError;
  lock_ = engine::InstanceLock::Acquire(options_.savePath, lockError);
  if (!lock_) throw std::runtime_error(lockError);
  // Only the game's own keys are read: a save that shares its file with other rows (a gigabyte
  // of them) starts as fast and as small as any.
  std::vector<std::string> keys;
  if (!options_.example)
    keys = {std::string(Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey),
            std::string(Plugins::Code::StorageObjects::SoundSettingsStorageObject::kPrefKey)};
  store_ = engine::PreferenceStore::Open(options_.savePath, keys);
  // Opening may have put a new file at the path (a broken one moved aside, a first start):
  // the lock goes with it, so that a copy started on another name of it meets this one.
  if (!lock_->Follow(lockError)) throw std::runtime_error(lockError);
  // And so does a file the store makes anew when the save is deleted or replaced in play.
  store_->SetNewFileHook([lock = lock_.get()](std::string& error) { return lock->Follow(error); });
  // The store falls back to memory when its file cannot be made; for a run started with a
  // save path that would silently lose the player's progress, so it is a start-up error.
  if (!store_->IsPersistent())
    throw std::runtime_error("cannot save progress to '" + options_.savePath.string() +
                             "' (see the error above); choose a writable --save PATH");
  scene_ = std::make_unique<engine::Scene>();
  if (options_.example) {
    scenes::BuildExampleScene(*scene_, *store_);
    return;
  }
  scenes::GameSceneOptions sceneOptions;
  sceneOptions.assetsDir = options_.assetsDir;
  sceneOptions.configs = &*configs;
  sceneOptions.store = store_.get();
  sceneOptions.soundCues = soundCues;
  sceneOptions.timeKeys = options_.timeKeys;
  if (!options_.welcomeBack) sceneOptions.clock = std::make_shared<const Plugins::Code::User::StoppedWallClock>();
  try {
    scenes::BuildGameScene(*scene_, sceneOptions);
  } catch (const std::bad_alloc&) {
    // Tearing a scene down takes memory too (its destroy steps): with none left it would throw
    // again inside a destructor and abort. The process ends now, so the half-built scene is
    // left to it; the store, which holds no change of this run's, closes normally.
    (void)scene_.release();
    throw std::runtime_error("out of memory while building the game from '" + options_.assetsDir.string() +
                             "' (the content makes more than this machine can hold)");
  }
  if (options_.mute)
    if (auto* settings = scene_->FindComponent<Plugins::Code::UI::SoundSettingsView>()) settings->MuteForThisRun();

  probe_ = std::make_unique<scenes::GameSceneProbe>(*scene_);
  tally_ = std::make_unique<RunTally>(*probe_);
  gestures_ = std::make_unique<scenes::PointerGestures>(*scene_);
  if (script) script_ = std::make_unique<ScriptPlayer>(std::move(script), *probe_, *gestures_);
  if (options_.bot)
    bot_ = std::make_unique<AutoPlayer>(options_.seed.value_or(0), *probe_, *gestures_, options_.botBonus,
                                          tapping.value_or(TapRhythm{}));
  if (bot_) bot_->rebuilds = options_.botRebuild;
}

void GameSession::Abandon() {
  // Whatever these hold stays where it is: destroying it could need the memory that ran out.
  (void)bot_.release();
  (void)script_.release();
  (void)gestures_.release();
  (void)tally_.release();
  (void)probe_.release();
  (void)scene_.release();
  (void)store_.release();
  (void)lock_.release();
}

GameSession::~GameSession() {
  // Drivers first (they point into the scene), then the scene, then the store (which
  // commits what the scene handed over).
  bot_.reset();
  script_.reset();
  gestures_.reset();
  tally_.reset();
  probe_.reset();
  scene_.reset();
  store_.reset();
  lock_.reset();
}

void GameSession::Frame(float deltaTime) {
  if (finished_) return;
  if (gestures_) {
    // The script plays first; the autoplayer takes over once the script has run out.
    if (script_) script_->Update();
    if (bot_ && (!script_ || script_->Finished())) bot_->Update();
    // Before the first frame nothing is on screen (the buy button is not even interactable
    // yet): a script that opens with a press makes it on the second frame instead of losing
    // it. A wait counts from the first frame as it always did.
    if (frames_ > 0 || !script_ || gestures_->NextIsWait()) gestures_->Feed();
  }
  scene_->Frame(deltaTime);
  if (tally_) tally_->AfterFrame();
  ++frames_;
}

bool GameSession::Done() const {
  if (script_ && script_->QuitRequested()) return true;
  return options_.frames && frames_ >= *options_.frames;
}

bool GameSession::Finish() {
  if (finished_) return unsaved_.empty();
  finished_ = true;
  const auto quitStarted = std::chrono::steady_clock::now();
  scene_->Quit();  // the quit steps; the store's service flushes last
  // Once more only if that flush left something (the lock or the full disk may be gone), and
  // only if it gave up early: one that waited out a slow write has used the quit's time.
  if (!store_->UnsavedKeys().empty() && std::chrono::steady_clock::now() - quitStarted < std::chrono::milliseconds(500))
    store_->Flush();
  unsaved_ = store_->UnsavedKeys();
  // A record lowered to fit smaller content was played but not written (the stored one holds
  // more): the run's progress is not kept, and the run says so.
  if (const auto* holder = scene_->FindComponent<Plugins::Code::User::PlayerDataHolder>();
      holder && holder->HoldsBackForContent()) {
    engine::Log::Error("roadmerge: this run's progress is not saved to " + options_.savePath.string() +
                       ": the save holds more than the content of '" + options_.assetsDir.string() +
                       "' (see the error at start); it is left as it was");
    unsaved_.push_back(std::string(Plugins::Code::StorageObjects::PlayerStorageObject::kPrefKey));
    return false;
  }
  if (!unsaved_.empty()) {
    std::string names;
    for (const auto& key : unsaved_) names += (names.empty() ? "" : ", ") + key.substr(0, 80);
    engine::Log::Error("roadmerge: progress could not be saved to " + options_.savePath.string() +
                       " (the newest " + names + " is lost; see the error above)");
  }
  return unsaved_.empty();
}

void GameSession::ComeBack() {
  if (auto* welcomeBack = scene_->FindComponent<Plugins::Code::User::Weapons::WelcomeBack>()) welcomeBack->Settle();
}

std::string GameSession::Summary(double wallSeconds) {
  return BuildRunSummary(*scene_, probe_.get(), tally_.get(), frames_, wallSeconds);
}

}  // namespace app
