/*
 * Turns game events into sound requests. Inject gathers the event sources, OnStart subscribes to
 * them, and the small handlers each name a cue and pass it to Play, which applies silence, the
 * minimum interval, variants and pitch before asking the AudioService for the effect. Enemies,
 * their parts and details appear during the game, so their handlers are attached as each one
 * arrives or is created. Button presses share one more piece of state, a frame number by which a
 * press with its own sound suppresses the generic click.
 */
#include "game/audio/SoundDirector.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/platform/AudioService.h"
#include "engine/ui/PointerRouter.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/FlyingPart.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/Slot.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/BonusView.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/CelebrationView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "game/weapons/Weapon.h"

namespace Plugins::Code::Audio {

void SoundDirector::Inject(engine::InjectionContainer& c) {
  inputCatcher = &c.Resolve<User::InputCatcher>();
  road = &c.Resolve<Levels::Road>();
  detailGrid = &c.Resolve<Merge::DetailGrid>();
  detailBox = &c.Resolve<Merge::DetailBox>();
  detailBoxView = &c.Resolve<UI::DetailBoxView>();
  bonusView = &c.Resolve<UI::BonusView>();
  flyMoneyViewManager = &c.Resolve<UI::FlyMoneyViewManager>();
  // The only optional binding: without it the pointer stays null and FollowStage leaves the music
  // alone.
  if (c.IsBound<User::PlayerDataHolder>()) playerDataHolder = &c.Resolve<User::PlayerDataHolder>();
}

void SoundDirector::OnStart() {
  // Sets the piece at once, since the next check comes only when an enemy arrives.
  FollowStage();
  inputCatcher->OnTap.Add(this, &SoundDirector::Tapped);
  road->OnEnemyOnRoad.Add(this, &SoundDirector::EnemyArrived);
  flyMoneyViewManager->OnNumberStarted.Add(this, &SoundDirector::MoneyShown);
  detailGrid->OnMerged.Add(this, &SoundDirector::Merged);
  detailGrid->OnDetailCreated.Add(this, &SoundDirector::DetailCreated);
  // The details rebuilt from the record came before this start step.
  for (const auto& slot : detailGrid->Slots())
    if (Merge::Detail* detail = slot->Detail()) DetailCreated(*detail);
  detailBox->OnStored.Add(this, &SoundDirector::Stored);
  detailBoxView->OnEntryTaken.Add(this, &SoundDirector::Taken);
  bonusView->OnShown.Add(this, &SoundDirector::BonusShown);
  // The lambda holds a handle and checks it on each call, so a pick raised after the director is
  // gone does nothing. The choice travels as an int because the header only forward-declares
  // BonusView and cannot name its nested type.
  bonusView->OnPicked.Add([self = engine::Handle<SoundDirector>(this)](UI::BonusView::Choice choice) {
    if (SoundDirector* director = self.Get()) director->BonusPicked(static_cast<int>(choice));
  });
  GetScene().Service<engine::PointerRouter>().ButtonClicked.Add(this, &SoundDirector::ButtonClicked);
  // The authored handles may be empty; then that moment is simply not subscribed to.
  if (UI::BuyDetailButton* buy = buyButton.Get()) buy->OnBought.Add(this, &SoundDirector::Bought);
  if (UI::CelebrationView* view = celebrationView.Get())
    view->OnShown.Add([self = engine::Handle<SoundDirector>(this)](UI::CelebrationKind kind) {
      if (SoundDirector* director = self.Get()) director->Celebrated(static_cast<int>(kind));
    });
  if (User::Upgrades::CarUpgrade* car = carUpgrade.Get()) car->OnUpgraded.Add(this, &SoundDirector::CarUpgraded);
  if (User::Upgrades::WeaponUpgrade* weapons = weaponUpgrade.Get()) {
    weapons->OnUpgraded.Add(this, &SoundDirector::WeaponUpgraded);
    // Every weapon, shown or not: the shown one changes with each upgrade.
    for (auto* weapon : weapons->Node().GetComponentsInChildren<User::Weapons::Weapon>(true))
      weapon->OnShot.Add(this, &SoundDirector::Shot);
  }
}

void SoundDirector::Play(Moment moment, float level, const std::string* sound) {
  const SoundCue& cue = cues.*moment;
  const std::string* name = sound ? sound : &cue.sound;
  // Returns before _played is touched, so a silent moment records no play. An empty `sound`
  // silences the cue even if it has variants.
  if (name->empty()) return;
  // Unscaled: the debug time scale must not turn a burst into a drone or silence it.
  const double now = GetScene().Time().UnscaledTimeSinceStart();
  // Keyed by the cue's address inside `cues`, so each moment has its own timer. `first` lets the
  // first play through whatever the clock says.
  const auto [entry, first] = _played.try_emplace(&cue);
  Played& played = entry->second;
  // A dropped request does not move the time: with minInterval 0.25 and a play at 2.0, a request
  // at 2.2 is dropped and one at 2.25 plays.
  if (!first && now - played.at < static_cast<double>(cue.minInterval)) return;
  played.at = now;
  // A sound given by the caller is used as it is, without a draw among the variants.
  if (!sound && !cue.variants.empty()) {
    // One of the sound and its variants, not the one played last.
    std::vector<const std::string*> choices{&cue.sound};
    for (const std::string& v : cue.variants) choices.push_back(&v);
    std::erase_if(choices, [&](const std::string* c) { return *c == played.sound; });
    name = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(_pitchRandom)];
  }
  played.sound = *name;

  engine::EffectRequest request;
  request.volume = cue.volume;
  request.duckSeconds = cue.duckSeconds;
  request.duckGain = cue.duckGain;
  // With pitchStep 0.5 and level 3 this gives 1.5 semitones; a pitchJitter of 0.25 then spreads it
  // from 1.25 to 1.75.
  request.semitones = cue.pitchStep * level;
  if (cue.pitchJitter > 0.f)
    request.semitones += std::uniform_real_distribution<float>(-cue.pitchJitter, cue.pitchJitter)(_pitchRandom);
  GetScene().Service<engine::AudioService>().PlayEffect(*name, request);
}

// A bonus of 1 is the neutral pitch, hence the subtraction: a bonus of 3 climbs two steps.
void SoundDirector::Tapped() { Play(&SoundCues::tap, inputCatcher->Bonus() - 1.f); }

// All weapons share the shot cue's entry in _played, so minInterval thins their combined fire, not
// each weapon's.
void SoundDirector::Shot(User::Weapons::Weapon& weapon) { Play(&SoundCues::shot, 0.f, &cues.ShotSoundFor(weapon.Level())); }

void SoundDirector::FollowStage() {
  if (!playerDataHolder || cues.musicByKills.empty()) return;
  GetScene().Service<engine::AudioService>().SetMusicPiece(cues.MusicFor(playerDataHolder->UnlockKills()));
}

void SoundDirector::EnemyArrived(Enemies::Enemy& enemy) {
  FollowStage();
  enemy.remainsHp.Add(this, &SoundDirector::EnemyHit);
  enemy.OnDead.Add(this, &SoundDirector::EnemyDestroyed);
  for (auto* part : enemy.Node().GetComponentsInChildren<Enemies::FlyingPart>(true))
    part->OnFellOff.Add(this, &SoundDirector::PartFellOff);
}

void SoundDirector::EnemyHit(float) { Play(&SoundCues::hit); }

void SoundDirector::EnemyDestroyed(Enemies::Enemy&) { Play(&SoundCues::enemyDestroyed); }

void SoundDirector::PartFellOff(Enemies::FlyingPart&) { Play(&SoundCues::partOff); }

void SoundDirector::MoneyShown(double) { Play(&SoundCues::money); }

void SoundDirector::Celebrated(int kind) {
  const auto moment = static_cast<UI::CelebrationKind>(kind);
  // Every other kind falls to the smaller celebration.
  const bool big = moment == UI::CelebrationKind::WorkshopComplete || moment == UI::CelebrationKind::NewRound;
  Play(big ? &SoundCues::bigCelebration : &SoundCues::celebration);
}

void SoundDirector::Bought() {
  // Marked apart from Play, so the generic click stays quiet even when Play drops the buy sound.
  PressHadItsSound();
  Play(&SoundCues::buy);
}

void SoundDirector::Merged(Merge::Detail& detail) { Play(&SoundCues::merge, static_cast<float>(detail.Level())); }

// Reached both from OnDetailCreated and directly from OnStart, for details already in their slots.
void SoundDirector::DetailCreated(Merge::Detail& detail) {
  detail.OnDropRefused.Add(this, &SoundDirector::DropRefused);
}

void SoundDirector::DropRefused(Merge::Detail&) { Play(&SoundCues::dropRefused); }

void SoundDirector::WeaponUpgraded(int level) { Play(&SoundCues::weaponUpgrade, static_cast<float>(level)); }

void SoundDirector::CarUpgraded(int level) { Play(&SoundCues::carUpgrade, static_cast<float>(level)); }

void SoundDirector::Stored(int) { Play(&SoundCues::boxIn); }

void SoundDirector::Taken(int) {
  PressHadItsSound();
  Play(&SoundCues::boxOut);
}

void SoundDirector::BonusShown() { Play(&SoundCues::bonusShown); }

void SoundDirector::BonusPicked(int) {
  PressHadItsSound();
  Play(&SoundCues::bonusPicked);
}

void SoundDirector::PressHadItsSound() { _pressSoundFrame = GetScene().Time().FrameCount(); }

// Example: a purchase in frame 120 stores 120, so the click event of that frame is silent. A mark
// left by an earlier frame no longer matches, and the click plays.
void SoundDirector::ButtonClicked(engine::UIButton&) {
  // The button's own listeners ran before this event: a press they answered is heard once.
  const bool answered = _pressSoundFrame == GetScene().Time().FrameCount();
  // Cleared so that one mark silences one click; another button pressed in the same frame is still
  // heard.
  _pressSoundFrame = -1;
  if (!answered) Play(&SoundCues::click);
}

}  // namespace Plugins::Code::Audio
