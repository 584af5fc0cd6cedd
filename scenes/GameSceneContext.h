// What the builders of the game scene share while they author it: the scene, the loaded
// configuration records, the main roots, and the long-lived objects that the composition
// root registers (filled in by the builder that creates each of them).
#pragma once

#include "engine/core/Math.h"

#include <filesystem>

namespace engine {
class Scene;
class SceneNode;
}  // namespace engine

namespace Plugins::Code {
class MyGameInstaller;
namespace Audio {
struct SoundCues;
}
namespace User {
class Player;
class PlayerDataHolder;
class InputCatcher;
}  // namespace User
namespace User::Weapons {
class BulletsHolder;
}
namespace Levels {
class Road;
}
namespace Enemies {
class EnemySpawner;
}
namespace Merge {
class DetailGrid;
class DetailBox;
}
namespace UI {
class MoneyView;
class FlyMoneyViewManager;
class BonusView;
class DetailBoxView;
}  // namespace UI
}  // namespace Plugins::Code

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

  // Filled by the builders; MyGameInstaller registers them.
  Plugins::Code::User::Player* player = nullptr;
  Plugins::Code::User::PlayerDataHolder* playerDataHolder = nullptr;
  Plugins::Code::User::InputCatcher* inputCatcher = nullptr;
  Plugins::Code::Levels::Road* road = nullptr;
  Plugins::Code::Enemies::EnemySpawner* enemySpawner = nullptr;
  Plugins::Code::Merge::DetailGrid* detailGrid = nullptr;
  Plugins::Code::UI::MoneyView* moneyView = nullptr;
  Plugins::Code::UI::FlyMoneyViewManager* flyMoneyViewManager = nullptr;
  Plugins::Code::User::Weapons::BulletsHolder* bulletsHolder = nullptr;
  Plugins::Code::UI::BonusView* bonusView = nullptr;
  Plugins::Code::Merge::DetailBox* detailBox = nullptr;
  Plugins::Code::UI::DetailBoxView* detailBoxView = nullptr;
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
// Only when the scene plays sound (the window program):
void BuildSound(GameSceneContext& ctx, const Plugins::Code::Audio::SoundCues& cues);  // scenes/SoundContent.cpp

}  // namespace scenes
