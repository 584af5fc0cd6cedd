#include "scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AudioService.h"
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
#include "game/player/PlayerDataHolder.h"
#include "scenes/GameConfigsService.h"
#include "scenes/GameSceneContext.h"
#include "scenes/ScreenLayoutSwitch.h"
#include "startup/SocialSdkInitializer.h"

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

const GameConfigs& AddServices(engine::Scene& scene, const GameSceneOptions& options) {
  AddStore(scene, options);
  const GameConfigs& configs =
      scene.AddService<GameConfigsService>(options.configs ? *options.configs : GameConfigs::Load(options.assetsDir))
          .Configs();
  AddEngineServices(scene);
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

// The configuration records of the composition root: the scene's one copy of each, shared
// with the container.
void SetConfigs(Plugins::Code::MyGameInstaller& installer, const GameConfigsService& configs) {
  const GameConfigs& c = configs.Configs();
  installer.playerConfig = configs.Share(c.playerActions);
  installer.playerDataConfig = configs.Share(c.playerData);
  installer.roadConfig = configs.Share(c.road);
  installer.enemyActionConfig = configs.Share(c.enemyAction);
  installer.inputCatcherConfig = configs.Share(c.inputCatcher);
  installer.mergeConfig = configs.Share(c.merge);
  installer.upgradeConfig = configs.Share(c.upgrade);
  installer.rebuildConfig = configs.Share(c.rebuild);
}

}  // namespace

// Every service the game's components use besides the store, made here and nowhere else. The
// order is the order in which services take a frame stage they share and hear of disabled
// components.
void AddEngineServices(engine::Scene& scene) {
  scene.AddService<engine::InjectionContainer>();
  scene.AddService<engine::PhysicsWorld>();
  scene.AddService<engine::RoutineService>();
  scene.AddService<engine::SocialSdk>();
  scene.AddService<engine::PointerRouter>();
  scene.AddService<engine::TweenService>();
  scene.AddService<engine::Keyboard>();
  scene.AddService<engine::HapticFeedback>();
  scene.AddService<engine::AudioService>();
}

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
  scene.SetScreenSize({options.screenWidth, options.screenHeight});
  const GameConfigs& configs = AddServices(scene, options);

  // The composition root comes first: every builder below fills its fields.
  auto& installer = scene.CreateNode("Installer").AddComponent<Plugins::Code::MyGameInstaller>();
  SetConfigs(installer, scene.Service<GameConfigsService>());

  GameSceneContext ctx{.scene = scene, .configs = configs, .installer = installer};
  ctx.world = &scene.CreateNode("World");
  ctx.hud = &AddScreenCanvas(scene, "Hud", kHudSortOrder);
  ctx.overlay = &AddScreenCanvas(scene, "Overlay", kOverlaySortOrder);
  ctx.tutorial = &AddScreenCanvas(scene, "Tutorial", kTutorialSortOrder);
  ctx.effects = &AddScreenCanvas(scene, "Effects", kEffectsSortOrder);

  // The progress record's holder belongs to no part of the world: it sits beside the
  // composition root and loads before every reader (its execution order).
  installer.playerDataHolder = scene.CreateNode("Player Data").AddComponent<Plugins::Code::User::PlayerDataHolder>();

  BuildCamera(ctx);
  BuildRoad(ctx);
  BuildCar(ctx);
  BuildEnemies(ctx);
  BuildHud(ctx);
  BuildBonusView(ctx);
  BuildWorkshop(ctx);
  BuildTutorial(ctx);
  BuildEffects(ctx);
  BuildWelcomeBack(ctx, options.clock);
  BuildCelebrations(ctx);
  KeepTextsOffTheBanner(ctx);
  if (options.soundCues) BuildSound(ctx, *options.soundCues);
  // Last, once every element it places exists.
  scene.CreateNode("ScreenLayout").AddComponent<ScreenLayoutSwitch>().Bind(configs.screen, configs.screenSource.string());

  scene.CreateNode("SocialSdkInitializer").AddComponent<Code::SocialSdkInitializer>();
  if (options.timeKeys) scene.CreateNode("TimeHelper").AddComponent<Plugins::Code::TimeHelper>();

  engine::StartScene(scene);
}

}  // namespace scenes
