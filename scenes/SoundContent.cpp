// The sound director of the window program: it answers the game's moments with the cues of
// assets/audio/cues.json. Headless scenes have none (GameSceneOptions::soundCues).
#include "engine/core/Scene.h"
#include "game/audio/SoundDirector.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/CelebrationView.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "scenes/GameSceneContext.h"

namespace scenes {

void BuildSound(GameSceneContext& ctx, const Plugins::Code::Audio::SoundCues& cues) {
  auto& director = ctx.scene.CreateNode("Sound").AddComponent<Plugins::Code::Audio::SoundDirector>();
  director.cues = cues;
  director.buyButton = ctx.scene.FindComponent<Plugins::Code::UI::BuyDetailButton>();
  director.weaponUpgrade = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::WeaponUpgrade>();
  director.carUpgrade = ctx.scene.FindComponent<Plugins::Code::User::Upgrades::CarUpgrade>();
  director.celebrationView = ctx.scene.FindComponent<Plugins::Code::UI::CelebrationView>();
}

}  // namespace scenes
