#include "scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HapticFeedback.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/platform/SocialSdk.h"
#include "engine/routine/RoutineService.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "game/MyGameInstaller.h"
#include "game/TimeHelper.h"
#include "game/enemies/EnemySpawner.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/player/InputCatcher.h"
#include "game/player/Player.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/BonusView.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/MoneyView.h"
#include "game/weapons/BulletsHolder.h"
#include "scenes/GameConfigsService.h"
#include "scenes/GameSceneContext.h"
#include "scenes/ScreenLayoutSwitch.h"
#include "startup/SocialSdkInitializer.h"

#include <stdexcept>

namespace scenes {
namespace {

void AddStore(engine::Scene& scene, const GameSceneOptions& options) {
  if (options.store)
    scene.AddService<engine::PreferenceStoreService>(*options.store);
  else if (options.savePath.empty())
    scene.AddService<engine::PreferenceStoreService>(engine::PreferenceStore::InMemory());
  else
    scene.AddService<engine::PreferenceStoreService>(engine::PreferenceStore::Open(options.savePath));
}

// Every service the game's components use, made here and nowhere else. The order is the
// order in which services take a frame stage they share and hear of disabled components.
const GameConfigs& AddServices(engine::Scene& scene, const GameSceneOptions& options) {
  AddStore(scene, options);
  const GameConfigs& configs =
      scene.AddService<GameConfigsService>(options.configs ? *options.configs : GameConfigs::Load(options.assetsDir))
          .Configs();
  scene.AddService<engine::InjectionContainer>();
  scene.AddService<engine::PhysicsWorld>();
  scene.AddService<engine::RoutineService>();
  scene.AddService<engine::SocialSdk>();
  scene.AddService<engine::PointerRouter>();
  scene.AddService<engine::TweenService>();
  scene.AddService<engine::Keyboard>();
  scene.AddService<engine::HapticFeedback>();
  return configs;
}

engine::SceneNode& AddScreenCanvas(engine::Scene& scene, const char* name, int sortOrder) {
  engine::SceneNode& node = scene.CreateNode(name);
  auto& canvas = node.AddComponent<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::Screen;
  canvas.sortOrder = sortOrder;
  node.AddComponent<engine::UIRect>();
  return node;
}

void AddInstaller(GameSceneContext& ctx) {
  engine::SceneNode& node = ctx.scene.CreateNode("Installer");
  auto& installer = node.AddComponent<Plugins::Code::MyGameInstaller>();
  const GameConfigs& c = ctx.configs;
  const auto& shared = ctx.scene.Service<GameConfigsService>();
  installer.player = ctx.player;
  installer.playerDataHolder = ctx.playerDataHolder;
  installer.playerConfig = shared.Share(c.playerActions);
  installer.playerDataConfig = shared.Share(c.playerData);
  installer.road = ctx.road;
  installer.roadConfig = shared.Share(c.road);
  installer.enemyActionConfig = shared.Share(c.enemyAction);
  installer.inputCatcherConfig = shared.Share(c.inputCatcher);
  installer.inputCatcher = ctx.inputCatcher;
  installer.enemySpawner = ctx.enemySpawner;
  installer.mergeConfig = shared.Share(c.merge);
  installer.detailGrid = ctx.detailGrid;
  installer.moneyView = ctx.moneyView;
  installer.flyMoneyViewManager = ctx.flyMoneyViewManager;
  installer.bulletsHolder = ctx.bulletsHolder;
  installer.upgradeConfig = shared.Share(c.upgrade);
  installer.bonusView = ctx.bonusView;
  installer.detailBox = ctx.detailBox;
  installer.detailBoxView = ctx.detailBoxView;
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
  scene.SetScreenSize({options.screenWidth, options.screenHeight});
  const GameConfigs& configs = AddServices(scene, options);

  GameSceneContext ctx{scene, configs};
  ctx.world = &scene.CreateNode("World");
  ctx.hud = &AddScreenCanvas(scene, "Hud", kHudSortOrder);
  ctx.overlay = &AddScreenCanvas(scene, "Overlay", kOverlaySortOrder);
  ctx.tutorial = &AddScreenCanvas(scene, "Tutorial", kTutorialSortOrder);

  // The progress record's holder belongs to no part of the world: it sits beside the
  // composition root and loads before every reader (its execution order).
  ctx.playerDataHolder = &scene.CreateNode("Player Data").AddComponent<Plugins::Code::User::PlayerDataHolder>();

  BuildCamera(ctx);
  BuildRoad(ctx);
  BuildCar(ctx);
  BuildEnemies(ctx);
  BuildHud(ctx);
  BuildBonusView(ctx);
  BuildWorkshop(ctx);
  BuildTutorial(ctx);
  if (options.soundCues) BuildSound(ctx, *options.soundCues);
  // Last, once every element it places exists.
  scene.CreateNode("ScreenLayout").AddComponent<ScreenLayoutSwitch>().Bind(configs.screen, configs.screenSource.string());

  AddInstaller(ctx);
  scene.CreateNode("SocialSdkInitializer").AddComponent<Code::SocialSdkInitializer>();
  scene.CreateNode("TimeHelper").AddComponent<Plugins::Code::TimeHelper>();

  engine::StartScene(scene);
}

}  // namespace scenes
