// A small workshop scene for tests: a camera looking down on a 3 x 4 board, a drag surface,
// a detail template with eight level meshes, the detail box with its panel, the buy button,
// a stand-in weapon and a car with four levels. Input goes through the pointer router, as a
// finger would; scenes can be restarted on the same store to check what was saved.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/view/CellLayout.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SceneCamera.h"
#include "game/base/PhysicsLayers.h"
#include "game/car/CarBodyMarker.h"
#include "game/car/WheelMarker.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/Slot.h"
#include "game/merge/Workshop.h"
#include "game/player/PlayerDataConfig.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "game/upgrades/CarUpgradableMarker.h"
#include "game/upgrades/CarUpgrade.h"
#include "tests/support/TestScene.h"
#include "game/upgrades/IUpgradable.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/WorkshopProgress.h"
#include "persistent_storage/JsonCodec.h"
#include "scenes/ChildGridLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roadmerge_test {

namespace M = Plugins::Code::Merge;
namespace U = Plugins::Code::User;
namespace UI = Plugins::Code::UI;
namespace UP = Plugins::Code::User::Upgrades;
namespace L = Plugins::Code::PhysicsLayers;

// Takes a detail whose level lies in [minLevel, maxLevel] above its own level, as the weapon
// does (level skipping allowed).
class FakeUpgradable : public engine::Component, public UP::IUpgradable {
 public:
  int level = 0;
  int maxLevel = 4;
  int calls = 0;
  int CurrentLevel() const override { return level; }
  bool Upgrade(int toLevel) override {
    ++calls;
    if (toLevel > maxLevel || toLevel <= level) return false;
    level = toLevel;
    return true;
  }
};

inline constexpr int kLevels = 8;

struct WorkshopOptions {
  engine::Vec2i size{3, 4};
  int money = 0;
  int startDetailCost = 10;
  int additionalDetailCost = 5;
  // Levels of the car markers, as children 0.. of one parent (a gap is allowed).
  int carMarkers = 4;
  // Sibling index left without a marker (a gap in the car levels), or -1.
  int carGapAt = -1;
  // Levels with a picture in the entry template (all by default).
  int picturedLevels = kLevels;
};

class WorkshopScene {
 public:
  static constexpr float kDt = 1.f / 60.f;

  // `store` outlives the scene, so a second scene on it reads what the first one saved.
  WorkshopScene(engine::PreferenceStore& store, WorkshopOptions options = {}) : options_(options) {
    playerDataConfig_ = U::SO::PlayerDataConfig(U::SO::PlayerDataConfig::Values{
        .money = options.money, .additionalDetailCost = options.additionalDetailCost, .startDetailCost = options.startDetailCost});
    mergeConfig_ = Plugins::Code::Levels::Configs::MergeConfig(Plugins::Code::Levels::Configs::MergeConfig::Values{
        .draggableMask = L::NamedLayerMask::Of({L::DragSurface}),
        .dropMask = L::NamedLayerMask::Of({L::Car, L::Weapon, L::DetailBox})});
    for (int i = 0; i < kLevels; ++i)
      sprites_.push_back(engine::SpriteAsset{"detail" + std::to_string(i), engine::SpriteKind::Gear, engine::Color::Rgb(0x3366cc)});
    bind_ = &testing_support::AddTestServices(scene, &store);
    Build();
    engine::StartScene(scene);
  }
  ~WorkshopScene() {
    if (!scene.HasQuit() && !skipQuit) scene.Quit();
  }

  engine::Scene scene;
  bool skipQuit = false;  // a run that ends without the quit step (a crash, a killed app)

  U::PlayerDataHolder* holder = nullptr;
  M::DetailGrid* grid = nullptr;
  M::DetailBox* box = nullptr;
  UI::DetailBoxView* view = nullptr;
  UI::BuyDetailButton* buy = nullptr;
  engine::UIButton* buyButton = nullptr;
  engine::TextLabel* priceText = nullptr;
  engine::UIButton* closeButton = nullptr;
  engine::SceneNode* blocker = nullptr;
  FakeUpgradable* weapon = nullptr;
  UP::CarUpgrade* car = nullptr;
  engine::TextLabel* carLabel = nullptr;
  std::vector<UP::CarUpgradableMarker*> markers;
  std::vector<engine::SceneNode*> carParts;  // TurnOn part of each level (null at a gap)
  engine::SceneNode* carStartPart = nullptr;  // turned off by level 1
  engine::SceneNode* leftWheel = nullptr;
  std::vector<engine::SceneNode*> leftPoints;

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Frame(kDt);
  }

  engine::PointerRouter& Pointer() { return scene.Service<engine::PointerRouter>(); }
  engine::SceneCamera& Camera() { return *engine::SceneCamera::Main(scene); }
  engine::Vec2 Screen(engine::Vec3 world) {
    const engine::Vec3 p = Camera().WorldToScreenPoint(world);
    return engine::Vec2(p.x, p.y);
  }
  M::Slot& SlotAt(int x, int z) { return *grid->GetSlot(engine::Vec3i(x, 0, z)); }
  // Level in the cell, or -100 when it is free.
  int LevelAt(int x, int z) {
    M::Detail* d = SlotAt(x, z).Detail();
    return d ? d->Level() : -100;
  }
  // Every cell, in slot order: its level or nullopt.
  std::vector<std::optional<int>> Board() {
    std::vector<std::optional<int>> out;
    for (const auto& s : grid->Slots()) out.push_back(s->Detail() ? std::optional<int>(s->Detail()->Level()) : std::nullopt);
    return out;
  }

  // A press and release over a screen point, routed in the next frame.
  void Click(engine::Vec2 screen) {
    Pointer().PointerDown(screen);
    Pointer().PointerUp(screen);
    Frames();
  }
  void ClickUI(engine::SceneNode& node) { Click(engine::Vec2(node.Position())); }
  // Drags from a world point to another in several moves, a frame each, then lets go.
  void Drag(engine::Vec3 fromWorld, engine::Vec3 toWorld, int steps = 6) {
    const engine::Vec2 a = Screen(fromWorld);
    const engine::Vec2 b = Screen(toWorld);
    Pointer().PointerDown(a);
    Frames();
    for (int i = 1; i <= steps; ++i) {
      Pointer().PointerMove(a + (b - a) * (static_cast<float>(i) / steps));
      Frames();
    }
    Pointer().PointerUp(b);
    Frames();
  }
  void DragCell(int x, int z, engine::Vec3 toWorld) { Drag(DetailTop(x, z), toWorld); }
  void DragCellToCell(int x, int z, int tx, int tz) { Drag(DetailTop(x, z), SurfacePoint(SlotAt(tx, tz).WorldPosition())); }
  // The top of the detail standing in a cell, where a finger presses it.
  engine::Vec3 DetailTop(int x, int z) { return SlotAt(x, z).WorldPosition() + engine::Vec3(0.f, 0.6f, 0.f); }
  static engine::Vec3 SurfacePoint(engine::Vec3 p) { return engine::Vec3(p.x, kSurfaceY, p.z); }
  engine::Vec3 WeaponPoint() { return weapon->Node().Position() + engine::Vec3(0.f, 0.5f, 0.f); }
  engine::Vec3 CarPoint() { return car->Node().Position() + engine::Vec3(0.f, 0.5f, 0.f); }
  engine::Vec3 BoxPoint() { return box->Node().Position() + engine::Vec3(0.f, 0.5f, 0.f); }
  // A point of the drag surface beside the board that takes nothing.
  engine::Vec3 OffBoardPoint() { return engine::Vec3(1.5f, kSurfaceY, -2.5f); }

  // Entries of the panel in display order (sibling order under the holder).
  std::vector<UI::DetailUIView*> DisplayedEntries() {
    std::vector<UI::DetailUIView*> out;
    for (const auto& child : entryHolder_->Children())
      if (auto* e = child->GetComponent<UI::DetailUIView>(); e && !child->IsPendingDestroy()) out.push_back(e);
    return out;
  }
  std::vector<int> DisplayedLevels() {
    std::vector<int> out;
    for (auto* e : DisplayedEntries()) out.push_back(e->Level());
    return out;
  }

  U::PlayerData Stored(engine::PreferenceStore& store) {
    std::string error;
    auto data = PersistentStorage::FromJson<U::PlayerData>(store.GetString("PlayerStorageObject"), error);
    EXPECT_TRUE(data.has_value()) << error;
    return data.value_or(U::PlayerData{});
  }

  static constexpr float kSurfaceY = 0.1f;

 private:
  void Build();
  engine::ObjectTemplate DetailTemplate();
  engine::ObjectTemplate EntryTemplate();
  void BuildCar(engine::SceneNode& world);

  WorkshopOptions options_;
  testing_support::TestBindings* bind_ = nullptr;
  U::SO::PlayerDataConfig playerDataConfig_;
  Plugins::Code::Levels::Configs::MergeConfig mergeConfig_;
  UP::UpgradeConfig upgradeConfig_;
  std::vector<engine::SpriteAsset> sprites_;
  engine::SceneNode* entryHolder_ = nullptr;
};

inline engine::ObjectTemplate WorkshopScene::DetailTemplate() {
  return engine::ObjectTemplate("Detail", [](engine::SceneNode& root) {
    auto& detail = root.AddComponent<M::Detail>();
    root.SetLayer(L::Detail);
    auto& collider = root.AddComponent<engine::BoxCollider>(engine::Vec3(0.8f, 0.8f, 0.8f));
    collider.center = engine::Vec3(0.f, 0.4f, 0.f);
    auto& meshes = root.CreateChild("Meshes");
    detail.meshesHolder = &meshes;
    for (int i = 0; i < kLevels; ++i) {
      auto& mesh = meshes.CreateChild("Level" + std::to_string(i));
      mesh.AddComponent<engine::MeshRenderer>();
    }
    detail.GetMeshes();
    auto& label = root.CreateChild("Label");
    detail.text = &label.AddComponent<engine::TextLabel>();
  });
}

inline engine::ObjectTemplate WorkshopScene::EntryTemplate() {
  return engine::ObjectTemplate("DetailEntry", [this](engine::SceneNode& root) {
    auto& rect = root.AddComponent<engine::UIRect>(engine::Vec2(100.f, 100.f));
    rect.raycastTarget = true;
    auto& image = root.AddComponent<engine::UIImage>();
    auto& entry = root.AddComponent<UI::DetailUIView>();
    entry.button = &root.AddComponent<engine::UIButton>();
    entry.detailImage = &image;
    for (int i = 0; i < options_.picturedLevels; ++i) entry.levelToSprites.push_back({&sprites_[i], i});
    auto& label = root.CreateChild("Level");
    label.AddComponent<engine::UIRect>(engine::Vec2(100.f, 30.f));
    entry.levelText = &label.AddComponent<engine::TextLabel>();
  });
}

inline void WorkshopScene::Build() {

  auto& cameraNode = scene.CreateNode("Camera");
  cameraNode.AddComponent<engine::SceneCamera>();
  cameraNode.SetPosition(engine::Vec3(1.5f, 14.f, -5.f));
  cameraNode.LookAt(engine::Vec3(1.5f, 0.f, 2.5f));

  auto& world = scene.CreateNode("World");
  holder = &world.CreateChild("PlayerDataHolder").AddComponent<U::PlayerDataHolder>();
  // No weapon or car stages of its own: the workshop is never complete here.
  auto* progress = &world.CreateChild("WorkshopProgress").AddComponent<UP::WorkshopProgress>();

  auto& board = world.CreateChild("Board");
  board.AddComponent<engine::CellLayout>();
  grid = &board.AddComponent<M::DetailGrid>();
  grid->size = options_.size;
  grid->cellSize = engine::Vec3(1.f, 0.2f, 1.f);
  grid->detailPrefab = DetailTemplate();
  grid->detailHolder = &board.CreateChild("Details");

  auto& surface = world.CreateChild("DragSurface");
  surface.SetLayer(L::DragSurface);
  // Around the board, the weapon, the car and the box; the top of the screen is beyond it.
  surface.SetPosition(engine::Vec3(1.5f, 0.f, 2.f));
  surface.AddComponent<engine::BoxCollider>(engine::Vec3(12.f, 0.2f, 12.f));  // top at y = 0.1

  auto& weaponNode = world.CreateChild("Weapon");
  weaponNode.SetLayer(L::Weapon);
  weaponNode.SetPosition(engine::Vec3(-2.f, 0.1f, 1.f));
  weaponNode.AddComponent<engine::BoxCollider>(engine::Vec3(1.f, 1.f, 1.f)).center = engine::Vec3(0.f, 0.5f, 0.f);
  weapon = &weaponNode.AddComponent<FakeUpgradable>();

  auto& boxNode = world.CreateChild("Box");
  boxNode.SetLayer(L::DetailBox);
  boxNode.SetPosition(engine::Vec3(5.f, 0.1f, 1.f));
  boxNode.AddComponent<engine::BoxCollider>(engine::Vec3(1.f, 1.f, 1.f)).center = engine::Vec3(0.f, 0.5f, 0.f);
  box = &boxNode.AddComponent<M::DetailBox>();

  BuildCar(world);

  // Screen UI: the buy button, and the panel on an overlay above it.
  auto& hud = scene.CreateNode("Hud");
  hud.AddComponent<engine::Canvas>();
  auto& buyNode = hud.CreateChild("Buy");
  buyNode.AddComponent<engine::UIRect>(engine::Vec2(300.f, 80.f)).raycastTarget = true;
  buyNode.SetPosition(engine::Vec3(270.f, 60.f, 0.f));
  buyNode.AddComponent<engine::UIImage>();
  buyButton = &buyNode.AddComponent<engine::UIButton>();
  buy = &buyNode.AddComponent<UI::BuyDetailButton>();
  buy->button = buyButton;
  auto& price = buyNode.CreateChild("Price");
  price.AddComponent<engine::UIRect>(engine::Vec2(200.f, 40.f));
  priceText = &price.AddComponent<engine::TextLabel>();
  buy->text = priceText;

  auto& overlay = scene.CreateNode("Overlay");
  overlay.AddComponent<engine::Canvas>().sortOrder = 10;
  blocker = &overlay.CreateChild("InputBlocker");
  blocker->AddComponent<engine::UIRect>(engine::Vec2(540.f, 960.f)).raycastTarget = true;
  blocker->SetPosition(engine::Vec3(270.f, 480.f, 0.f));
  blocker->AddComponent<engine::UIImage>();
  auto& panel = overlay.CreateChild("BoxPanel");
  panel.AddComponent<engine::UIRect>(engine::Vec2(480.f, 400.f)).raycastTarget = true;
  panel.SetPosition(engine::Vec3(270.f, 300.f, 0.f));
  view = &panel.AddComponent<UI::DetailBoxView>();
  entryHolder_ = &panel.CreateChild("Entries");
  auto& layout = entryHolder_->AddComponent<scenes::ChildGridLayout>();
  layout.columns = 4;
  layout.cellSize = engine::Vec2(110.f, 110.f);
  layout.origin = engine::Vec2(-165.f, 100.f);
  view->detailHolder = entryHolder_;
  view->detailUIViewPrototype = EntryTemplate();
  view->inputBlocker = blocker;
  auto& close = panel.CreateChild("Close");
  close.AddComponent<engine::UIRect>(engine::Vec2(60.f, 60.f)).raycastTarget = true;
  close.SetLocalPosition(engine::Vec3(210.f, 170.f, 0.f));
  close.AddComponent<engine::UIImage>();
  closeButton = &close.AddComponent<engine::UIButton>();
  view->closeButton = closeButton;

  bind_->Bind(*holder)
      .Bind(std::make_shared<const U::SO::PlayerDataConfig>(playerDataConfig_))
      .Bind(std::make_shared<const Plugins::Code::Levels::Configs::MergeConfig>(mergeConfig_))
      .Bind(std::make_shared<const UP::UpgradeConfig>(upgradeConfig_))
      .Bind(*grid)
      .Bind(*box)
      .Bind(*view)
      .Bind(*progress)
      .Bind(grid->Node().AddComponent<M::Workshop>());
}

// The car: a root with the CarUpgrade and its collider, two wheels, and one marker per level
// under one parent. Level k shows part k; level 1 hides the starting part; every body has
// its left wheel point one unit further out than the previous one.
inline void WorkshopScene::BuildCar(engine::SceneNode& world) {
  auto& carNode = world.CreateChild("Car");
  carNode.SetLayer(L::Car);
  carNode.SetPosition(engine::Vec3(-2.f, 0.1f, 4.f));
  carNode.AddComponent<engine::BoxCollider>(engine::Vec3(1.5f, 1.f, 2.f)).center = engine::Vec3(0.f, 0.5f, 0.f);
  car = &carNode.AddComponent<UP::CarUpgrade>();
  auto& label = carNode.CreateChild("Label");
  carLabel = &label.AddComponent<engine::TextLabel>();
  car->levelText = carLabel;

  leftWheel = &carNode.CreateChild("WheelL");
  leftWheel->AddComponent<Plugins::Code::WheelMarker>(Plugins::Code::WheelMarker::WheelOrder::Left);
  carNode.CreateChild("WheelR").AddComponent<Plugins::Code::WheelMarker>(Plugins::Code::WheelMarker::WheelOrder::Right);

  carStartPart = &carNode.CreateChild("StartBumper");
  auto& levels = carNode.CreateChild("Levels");
  for (int i = 0; i < options_.carMarkers; ++i) {
    if (i == options_.carGapAt) {
      levels.CreateChild("NoMarker");
      markers.push_back(nullptr);
      carParts.push_back(nullptr);
      leftPoints.push_back(nullptr);
      continue;
    }
    auto& markerNode = levels.CreateChild("Level" + std::to_string(i));
    auto& marker = markerNode.AddComponent<UP::CarUpgradableMarker>();
    marker.Level = 99;  // replaced by the sibling index at creation
    auto& part = carNode.CreateChild("Part" + std::to_string(i));
    marker.TurnOn.push_back(&part);
    if (i == 0) marker.TurnOn.push_back(carStartPart);
    if (i == 1) marker.TurnOff.push_back(carStartPart);
    auto& body = part.AddComponent<UP::CarBodyMarker>();
    auto& left = part.CreateChild("PointL");
    left.SetLocalPosition(engine::Vec3(-1.f - i, 0.f, 0.f));
    auto& right = part.CreateChild("PointR");
    right.SetLocalPosition(engine::Vec3(1.f + i, 0.f, 0.f));
    body.wheelPointLeft = &left;
    body.wheelPointRight = &right;
    marker.CarBodyMarker = &body;
    markers.push_back(&marker);
    carParts.push_back(&part);
    leftPoints.push_back(&left);
  }
}

}  // namespace roadmerge_test
