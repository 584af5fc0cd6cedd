/*
 * Turns the configured shake settings into one scale tween, run by the tween service of the node's
 * own scene.
 */
#include "game/upgrades/UpgradeShake.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/tween/TweenService.h"
#include "game/upgrades/UpgradeConfig.h"

namespace Plugins::Code::User::Upgrades {

void StartUpgradeShake(engine::SceneNode& node, const UpgradeConfig& config) {
  engine::ShakeSettings shake;
  shake.duration = config.ShakeTime();
  shake.strength = engine::Vec3(config.ShakeForce());
  shake.vibrato = config.ShakeVibrato();
  // Randomness, fade-out and mode are fixed here, the same for weapon and car; the config has no
  // say in them.
  shake.randomness = 90.f;
  shake.fadeOut = true;
  shake.mode = engine::ShakeRandomness::Full;
  node.GetScene().Service<engine::TweenService>().ShakeScale(node, shake).SetEase(config.ShakeEase());
}

}  // namespace Plugins::Code::User::Upgrades
