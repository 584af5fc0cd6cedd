// What the builders of the game scene share while they author it: the scene, the loaded
// configuration records, the main roots, and the composition root, whose fields the builder
// that makes each long-lived object fills.
#pragma once

#include "engine/core/Math.h"
#include "game/MyGameInstaller.h"

#include <filesystem>
#include <memory>

namespace engine {
class Scene;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::Audio {
struct SoundCues;
}
namespace Plugins::Code::User {
class WallClock;
}

namespace scenes {

struct GameConfigs;

// Where things are on screen and in the world (see scenes/Layout.h for the numbers).
struct GameSceneContext {
  engine::Scene& scene;
  const GameConfigs& configs;
  engine::SceneNode* world = nullptr;     // parent of the 3D world
  engine::SceneNode* hud = nullptr;       // screen canvas: top bar, tap area, buy button, pop-ups
  engine::SceneNode* overlay = nullptr;   // screen canvas drawn above the hud: bonus choice, box panel
  engine::SceneNode* tutorial = nullptr;  // screen canvas above everything: the hand and its text
  engine::SceneNode* effects = nullptr;   // screen canvas between the overlay and the tutorial: payoffs, callouts

  // The one list of the scene's long-lived objects: each builder sets the fields of the
  // objects it makes (ctx.installer.road = road); start-up fails naming a field left empty.
  Plugins::Code::MyGameInstaller& installer;
};

// Content builders, one file each, called in this order by BuildGameScene:
void BuildCamera(GameSceneContext& ctx);    // scenes/CameraContent.cpp  (scene author)
void BuildRoad(GameSceneContext& ctx);      // scenes/RoadContent.cpp    (combat developer)
void BuildCar(GameSceneContext& ctx);       // scenes/CarContent.cpp     (combat developer; car levels by the merge developer)
void BuildEnemies(GameSceneContext& ctx);   // scenes/EnemyContent.cpp   (combat developer)
void BuildHud(GameSceneContext& ctx);       // scenes/HudContent.cpp     (combat developer: tap area, money, pop-ups, levels)
void BuildBonusView(GameSceneContext& ctx); // scenes/BonusContent.cpp   (combat developer)
void BuildWorkshop(GameSceneContext& ctx);  // scenes/WorkshopContent.cpp (merge developer: board, details, box, panel, buy)
void BuildTutorial(GameSceneContext& ctx);  // scenes/TutorialContent.cpp (merge developer)
void BuildEffects(GameSceneContext& ctx);   // scenes/EffectsContent.cpp  (feel: how every action answers)
// After the celebrations: passing texts keep off their banner (scenes/EffectsContent.cpp).
void KeepTextsOffTheBanner(GameSceneContext& ctx);
// scenes/WelcomeBackContent.cpp (money: time away); a null clock is the system's.
void BuildWelcomeBack(GameSceneContext& ctx, std::shared_ptr<const Plugins::Code::User::WallClock> clock);
void BuildCelebrations(GameSceneContext& ctx);  // scenes/CelebrationContent.cpp (the big moments, the rebuild loop)
// Only when the scene plays sound (the window program):
void BuildSound(GameSceneContext& ctx, const Plugins::Code::Audio::SoundCues& cues);  // scenes/SoundContent.cpp

}  // namespace scenes
