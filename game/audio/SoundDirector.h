// Answers the moments of the game with sounds: it listens to the events of the objects that
// own each moment and asks the scene's AudioService for the effect its cue names
// (SoundCues, from assets/audio/cues.json). Sounds that come many times a second (shots,
// hits, coins) are thinned by their cue's minInterval and vary in pitch by its pitchJitter,
// so a burst stays a rhythm instead of becoming noise. Only the window program has one: a
// headless run builds no director and loads no sound.
//
// The moments and their events (raised after the change they tell of):
//   tap            InputCatcher::OnTap                  pitch rises with the tap bonus
//   shot           Weapon::OnShot (every weapon)        sound by weapon level (shotByWeaponLevel)
//   hit            Enemy::remainsHp (enemies as they reach the road, Road::OnEnemyOnRoad)
//   partOff        FlyingPart::OnFellOff (the parts of those enemies)
//   enemyDestroyed Enemy::OnDead
//   money          FlyMoneyViewManager::OnNumberStarted  a new number, not each hit it gathers
//   buy            BuyDetailButton::OnBought
//   merge          DetailGrid::OnMerged                 pitch rises with the new level
//   dropRefused    Detail::OnDropRefused (every detail, through DetailGrid::OnDetailCreated)
//   weaponUpgrade  WeaponUpgrade::OnUpgraded            pitch rises with the level
//   carUpgrade     CarUpgrade::OnUpgraded               pitch rises with the level
//   boxIn          DetailBox::OnStored
//   boxOut         DetailBoxView::OnEntryTaken
//   bonusShown     BonusView::OnShown
//   bonusPicked    BonusView::OnPicked
//   celebration    CelebrationView::OnShown             a new enemy tier, road look, milestone
//   bigCelebration CelebrationView::OnShown             the workshop completing, a new round
//   click          PointerRouter::ButtonClicked         not for a press that has its own sound
//                                                       (buy, box out, bonus picked)
// A cue with variants sounds as one of them, never the same twice in a row; the kill ducks the
// rest of the mix for a moment (its cue's duckSeconds). The music plays the piece of the
// player's kill count (cues.json musicByKills), checked as each enemy arrives.
// Pitches and variants are drawn from a random source of the director's own, never the game's:
// a run with sound plays exactly the game a headless run of the same seed plays.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/audio/SoundCues.h"

#include <map>
#include <cstdint>
#include <random>
#include <string>

namespace engine {
class InjectionContainer;
class UIButton;
}  // namespace engine

namespace Plugins::Code {
namespace User {
class InputCatcher;
class PlayerDataHolder;
namespace Upgrades {
class WeaponUpgrade;
class CarUpgrade;
}  // namespace Upgrades
namespace Weapons {
class Weapon;
}
}  // namespace User
namespace Levels {
class Road;
}
namespace Enemies {
class Enemy;
class FlyingPart;
}  // namespace Enemies
namespace Merge {
class Detail;
class DetailBox;
class DetailGrid;
}  // namespace Merge
namespace UI {
class BonusView;
class BuyDetailButton;
class CelebrationView;
class DetailBoxView;
class FlyMoneyViewManager;
}  // namespace UI
}  // namespace Plugins::Code

namespace Plugins::Code::Audio {

class SoundDirector : public engine::Component {
 public:
  // Authored: the cues, and the objects the container does not hold.
  SoundCues cues;
  engine::Handle<UI::BuyDetailButton> buyButton;
  engine::Handle<User::Upgrades::WeaponUpgrade> weaponUpgrade;
  engine::Handle<User::Upgrades::CarUpgrade> carUpgrade;
  engine::Handle<UI::CelebrationView> celebrationView;

  void Inject(engine::InjectionContainer& c) override;
  void OnStart() override;

 private:
  // A moment, named by its member of SoundCues (the one list of the moments).
  using Moment = SoundCue SoundCues::*;
  // Plays `moment`'s cue (with `sound` instead of the cue's own when given), `level` steps
  // of its pitchStep up, unless it played less than its minInterval ago.
  void Play(Moment moment, float level = 0.f, const std::string* sound = nullptr);

  void Tapped();
  void Shot(User::Weapons::Weapon& weapon);
  void EnemyArrived(Enemies::Enemy& enemy);
  void EnemyHit(float hp);
  void EnemyDestroyed(Enemies::Enemy& enemy);
  void PartFellOff(Enemies::FlyingPart& part);
  void MoneyShown(double amount);
  void Bought();
  void Merged(Merge::Detail& detail);
  void DetailCreated(Merge::Detail& detail);
  void DropRefused(Merge::Detail& detail);
  void WeaponUpgraded(int level);
  void CarUpgraded(int level);
  void Stored(int level);
  void Taken(int level);
  void BonusShown();
  void BonusPicked(int choice);
  void ButtonClicked(engine::UIButton& button);
  void Celebrated(int kind);
  // A press whose own moment has a sound: its generic click stays quiet.
  void PressHadItsSound();
  // The piece of music for the kills so far.
  void FollowStage();

  User::InputCatcher* inputCatcher = nullptr;
  Levels::Road* road = nullptr;
  Merge::DetailGrid* detailGrid = nullptr;
  Merge::DetailBox* detailBox = nullptr;
  UI::DetailBoxView* detailBoxView = nullptr;
  UI::BonusView* bonusView = nullptr;
  UI::FlyMoneyViewManager* flyMoneyViewManager = nullptr;
  User::PlayerDataHolder* playerDataHolder = nullptr;

  // Per moment that has played: when, and which of its sounds.
  struct Played {
    double at = 0.0;
    std::string sound;
  };
  std::map<const SoundCue*, Played> _played;
  std::minstd_rand _pitchRandom{0x5eed};
  int64_t _pressSoundFrame = -1;
};

}  // namespace Plugins::Code::Audio
