/*
 * Looks up the objects of a running scene and turns them into plain answers: levels, counts, flags
 * and screen points. Queries fetch their object again on each call, from the injection container
 * or through a cached handle, and mostly answer with an empty value, zero or false when it is
 * missing. Screen points come by two routes: world objects are projected through the main camera,
 * and where it matters which object a finger reaches, tested by a raycast, while UI objects use
 * the centre of their screen rect. What survives between calls is the set of handles and the last
 * tap point that worked.
 */
#include "scenes/GameSceneProbe.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStoreService.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/car/Player.h"
#include "game/enemies/Enemy.h"
#include "game/merge/Detail.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/Rebuild.h"
#include "game/merge/Slot.h"
#include "game/player/InputCatcher.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/storage/PlayerStorageObject.h"
#include "game/ui/BonusView.h"
#include "game/ui/BuyDetailButton.h"
#include "game/ui/DetailBoxView.h"
#include "game/ui/DetailUIView.h"
#include "game/ui/RebuildView.h"
#include "game/ui/SoundSettingsView.h"
#include "game/ui/TutorialManager.h"
#include "game/upgrades/BonusKinds.h"
#include "game/upgrades/CarUpgrade.h"
#include "game/upgrades/UpgradeConfig.h"
#include "game/upgrades/WeaponUpgrade.h"
#include "scenes/Layout.h"

#include <algorithm>
#include <array>

namespace scenes {

using namespace Plugins::Code;

namespace {

// In world units. A collider farther along the ray than this counts as not hit, so its candidate
// point is rejected.
constexpr float kRayLength = 1000.f;

// Climbs from the node to the root, so a hit on a child counts as a hit on its ancestor. A null
// node gives false, which lets callers pass a hit test's result straight in.
bool IsSameOrBelow(const engine::SceneNode* node, const engine::SceneNode& ancestor) {
  for (; node; node = node->Parent())
    if (node == &ancestor) return true;
  return false;
}

// Looks at the node's activity through all its parents, not at the component's own enabled flag.
bool Usable(const engine::Component* c) { return c && c->Node().ActiveInHierarchy(); }

}  // namespace

GameSceneProbe::GameSceneProbe(engine::Scene& scene) : scene_(scene) {}

// Searches the scene only while the handle is empty or its object is gone. As long as no such
// component exists, each call repeats the search.
template <class T>
T* GameSceneProbe::Find(engine::Handle<T>& cache) {
  if (T* t = cache.Get()) return t;
  cache = scene_.FindComponent<T>();
  return cache.Get();
}

// Keeps no copy, so each call asks the container again. The return type is deduced, so this
// definition has to stand above its users in the file.
template <class T>
auto* GameSceneProbe::Registered() {
  auto* container = scene_.FindService<engine::InjectionContainer>();
  return container ? container->TryResolve<T>() : nullptr;
}

// The composition root's objects come from the container; the rest are looked up once.
Merge::DetailGrid* GameSceneProbe::Grid() { return Registered<Merge::DetailGrid>(); }
User::PlayerDataHolder* GameSceneProbe::Holder() { return Registered<User::PlayerDataHolder>(); }
Levels::Road* GameSceneProbe::Road() { return Registered<Levels::Road>(); }
User::Player* GameSceneProbe::Player() { return Registered<User::Player>(); }
User::InputCatcher* GameSceneProbe::InputCatcher() { return Registered<User::InputCatcher>(); }
UI::BonusView* GameSceneProbe::BonusView() { return Registered<UI::BonusView>(); }
UI::DetailBoxView* GameSceneProbe::BoxView() { return Registered<UI::DetailBoxView>(); }
Merge::DetailBox* GameSceneProbe::Box() { return Registered<Merge::DetailBox>(); }
UI::BuyDetailButton* GameSceneProbe::BuyButton() { return Find(buy_); }
UI::TutorialManager* GameSceneProbe::Tutorial() { return Find(tutorial_); }
User::Upgrades::WeaponUpgrade* GameSceneProbe::WeaponUpgrade() { return Find(weaponUpgrade_); }
User::Upgrades::CarUpgrade* GameSceneProbe::CarUpgrade() { return Find(carUpgrade_); }

// The pointer leads into the holder's own data and is not a snapshot: fetch it again rather than
// keeping it.
const User::PlayerData* GameSceneProbe::Record() {
  User::PlayerDataHolder* holder = Holder();
  return holder && holder->IsLoaded() ? &holder->PlayerData() : nullptr;
}

// Entry i belongs to slot i, the same order as in Cells(), so the two results can be read side by
// side. Closed slots are included here, unlike in ReadBoard().
std::vector<std::optional<int>> GameSceneProbe::BoardLevels() {
  std::vector<std::optional<int>> out;
  if (Merge::DetailGrid* grid = Grid())
    for (const auto& slot : grid->Slots()) {
      const Merge::Detail* detail = slot->Detail();
      out.push_back(detail ? std::optional<int>(detail->Level()) : std::nullopt);
    }
  return out;
}

std::vector<engine::Vec2i> GameSceneProbe::Cells() {
  std::vector<engine::Vec2i> out;
  if (Merge::DetailGrid* grid = Grid())
    for (const auto& slot : grid->Slots()) out.emplace_back(slot->GridPosition().x, slot->GridPosition().z);
  return out;
}

// Both buffers are cleared before the grid is looked up, so a scene without a grid leaves them
// empty rather than stale. They grow together, so index i means the same cell in both, but it is
// not a slot index: slots holding level 2, closed and empty, open and empty give the levels 2 and
// nullopt, and index 1 is the third slot.
void GameSceneProbe::ReadBoard(std::vector<std::optional<int>>& levels, std::vector<engine::Vec2i>& cells) {
  levels.clear();
  cells.clear();
  Merge::DetailGrid* grid = Grid();
  if (!grid) return;
  for (const auto& slot : grid->Slots()) {
    const Merge::Detail* detail = slot->Detail();
    if (!detail && !slot->IsOpen()) continue;  // a closed empty cell takes nothing
    levels.push_back(detail ? std::optional<int>(detail->Level()) : std::nullopt);
    cells.emplace_back(slot->GridPosition().x, slot->GridPosition().z);
  }
}

// No grid, no such cell and a free cell all give nullopt, so a caller cannot tell them apart by
// the result.
std::optional<int> GameSceneProbe::LevelAt(int x, int z) {
  Merge::DetailGrid* grid = Grid();
  const Merge::Slot* slot = grid ? grid->GetSlot({x, 0, z}) : nullptr;
  const Merge::Detail* detail = slot ? slot->Detail() : nullptr;
  return detail ? std::optional<int>(detail->Level()) : std::nullopt;
}

// The panel keeps its display order (its card's entries stand in it among the holder's
// children); nothing here sorts or walks all stored details except the full list of levels.
std::vector<int> GameSceneProbe::BoxPanelLevels() {
  UI::DetailBoxView* view = BoxView();
  return view ? view->DisplayedLevels() : std::vector<int>{};
}

size_t GameSceneProbe::BoxEntryCount() {
  UI::DetailBoxView* view = BoxView();
  return view ? view->EntryCount() : 0;
}

std::vector<std::pair<int, size_t>> GameSceneProbe::BoxLevelCounts() {
  UI::DetailBoxView* view = BoxView();
  return view ? view->LevelCounts() : std::vector<std::pair<int, size_t>>{};
}

size_t GameSceneProbe::BoxShownCount() {
  UI::DetailBoxView* view = BoxView();
  return view ? view->ShownCount() : 0;
}

void GameSceneProbe::ReadBoxCounts(std::vector<std::pair<int, size_t>>& counts) {
  // Cleared even when there is no view, so counts from an earlier call do not linger in the
  // caller's buffer.
  counts.clear();
  if (UI::DetailBoxView* view = BoxView()) view->ReadLevelCounts(counts);
}

// Takes two steps because the entry added first need not stand first in display order: the view
// names the entry, then gives its display index.
std::optional<int> GameSceneProbe::BoxFirstAddedIndex() {
  UI::DetailBoxView* view = BoxView();
  const UI::DetailUIView* first = view ? view->GetFirstDetail() : nullptr;
  const std::optional<size_t> index = first ? view->DisplayIndexOf(*first) : std::nullopt;
  return index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt;
}

float GameSceneProbe::BonusStep(BonusKind kind) {
  auto& container = scene_.Service<engine::InjectionContainer>();
  // Checked before Resolve so that a scene without this configuration answers 0.
  if (!container.IsBound<User::Upgrades::UpgradeConfig>()) return 0.f;
  return User::Upgrades::BonusStep(container.Resolve<User::Upgrades::UpgradeConfig>(), kind);
}

std::optional<int> GameSceneProbe::BoxFirstIndexOfLevel(int level) {
  UI::DetailBoxView* view = BoxView();
  const std::optional<size_t> index = view ? view->FirstIndexOfLevel(level) : std::nullopt;
  return index ? std::optional<int>(static_cast<int>(*index)) : std::nullopt;
}

bool GameSceneProbe::BoxPanelOpen() {
  UI::DetailBoxView* view = BoxView();
  return view && view->IsOpen();
}

// Returns a copy of the values of the first living enemy in the road's list, so the result does
// not follow later damage. Handles whose object is gone are passed over.
std::optional<EnemyState> GameSceneProbe::EnemyOnRoad() {
  Levels::Road* road = Road();
  auto* enemies = road ? road->Enemies() : nullptr;
  if (!enemies) return std::nullopt;
  for (const auto& handle : *enemies) {
    const Enemies::Enemy* enemy = handle.Get();
    if (enemy && enemy->IsAlive) return EnemyState{enemy->Order(), enemy->hp, enemy->StartHp()};
  }
  return std::nullopt;
}

bool GameSceneProbe::BonusChoiceShown() {
  UI::BonusView* view = BonusView();
  return view && view->IsShown() && view->Node().ActiveInHierarchy();
}

// A button's world scale is compared with the view's own, so the scale of the canvas cancels out:
// under a view scaled to 0.5, a button has to reach 0.4995. One missing, inactive or smaller
// button makes the whole choice not ready.
bool GameSceneProbe::BonusButtonsReady() {
  UI::BonusView* view = BonusView();
  // Also covers a missing view, so the loop below can use the pointer without a check of its own.
  if (!BonusChoiceShown()) return false;
  for (const auto& entry : view->buttons) {
    const engine::UIButton* b = entry.button.Get();
    // A button the view does not offer (the free detail of a complete workshop) counts as ready.
    if (!b || !b->Node().ActiveInHierarchy()) return false;
    // Fully popped up: a button still scaling in is smaller than its rect.
    if (b->Node().LossyScale().x < 0.999f * view->Node().LossyScale().x) return false;
  }
  return true;
}

bool GameSceneProbe::BuyInteractable() {
  UI::BuyDetailButton* buy = BuyButton();
  const engine::UIButton* button = buy ? buy->button.Get() : nullptr;
  return button && button->Interactable() && button->Node().ActiveInHierarchy();
}

const char* GameSceneProbe::Lesson() {
  UI::TutorialManager* tutorial = Tutorial();
  return tutorial ? tutorial->ShowingLesson() : nullptr;
}

// Reads the preference store, not the live record, so the two can differ until the record is
// written.
std::string GameSceneProbe::StoredRecordText() {
  auto* service = scene_.FindService<engine::PreferenceStoreService>();
  if (!service) return {};
  return service->Store().GetString(StorageObjects::PlayerStorageObject::kPrefKey);
}

// --- screen points ---------------------------------------------------------------------------

std::optional<engine::Vec2> GameSceneProbe::Project(engine::Vec3 world) {
  // The result may lie outside the screen; callers that need a reachable point have to check the
  // bounds themselves.
  engine::SceneCamera* camera = engine::SceneCamera::Main(scene_);
  if (!camera) return std::nullopt;
  const engine::Vec3 p = camera->WorldToScreenPoint(world);
  if (p.z <= 0.f) return std::nullopt;  // behind the camera
  return engine::Vec2(p.x, p.y);
}

// Collects candidate points in order of preference, then returns the first that lies on the screen
// and whose ray meets this node or one of its descendants before anything else in the mask.
std::optional<engine::Vec2> GameSceneProbe::PointOnColliders(engine::SceneNode& node, engine::PhysicsLayerMask mask) {
  engine::SceneCamera* camera = engine::SceneCamera::Main(scene_);
  auto* physics = scene_.FindService<engine::PhysicsWorld>();
  // Project() copes without a camera, but the raycast below uses this pointer directly.
  if (!camera) return std::nullopt;
  std::vector<engine::Vec3> candidates;
  for (engine::Collider* c : node.GetComponentsInChildren<engine::Collider>(false)) {
    if (!c->IsActiveAndEnabled()) continue;
    engine::SceneNode& owner = c->Node();
    candidates.push_back(owner.TransformPoint(c->center));
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
      // Inner points of the box, for when its centre is hidden behind something else.
      const engine::Vec3 h = box->size * 0.3f;
      // The offsets are added before the transform, so they follow the box's rotation and scale. A
      // size of 2 along x gives points 0.6 to either side of the centre.
      for (const engine::Vec3 d : {engine::Vec3(0, h.y, 0), engine::Vec3(-h.x, 0, 0), engine::Vec3(h.x, 0, 0),
                                   engine::Vec3(0, -h.y, 0), engine::Vec3(0, 0, -h.z)})
        candidates.push_back(owner.TransformPoint(c->center + d));
    }
  }
  // The last resort, and the only candidate for a node without active colliders. It still has to
  // pass the same tests.
  candidates.push_back(node.Position());
  auto& router = scene_.Service<engine::PointerRouter>();
  // The full mask stands for a finger's press, and any narrower one for a drop ray. A caller
  // passing the full mask therefore also gets the UI test below.
  const bool needsWorldPress = mask == engine::PhysicsLayerMask::All();
  for (const engine::Vec3& world : candidates) {
    const std::optional<engine::Vec2> screen = Project(world);
    if (!screen) continue;
    // A finger cannot press outside the screen. Points exactly on an edge are accepted.
    if (screen->x < 0.f || screen->y < 0.f || screen->x > scene_.ScreenSize().x || screen->y > scene_.ScreenSize().y)
      continue;
    // Without a physics world nothing can be tested for being hidden, so the first candidate on
    // the screen is taken.
    if (!physics) return screen;
    // A press on UI never reaches the world; a drop ray ignores UI.
    if (needsWorldPress && router.HitUI(*screen)) continue;
    // The ray goes back through the projected pixel, so it meets what a finger there would meet.
    // If something else is hit first, or nothing at all, the next candidate is tried.
    auto hit = physics->Raycast(camera->ScreenPointToRay(*screen), kRayLength, mask);
    if (hit && IsSameOrBelow(hit->node, node)) return screen;
  }
  return std::nullopt;
}

// The remembered point is tested again before use, because the area may have changed or something
// may now cover it.
std::optional<engine::Vec2> GameSceneProbe::TapPoint() {
  User::InputCatcher* catcher = InputCatcher();
  if (!Usable(catcher)) return std::nullopt;
  const auto* rect = catcher->Node().GetComponent<engine::UIRect>();
  auto& router = scene_.Service<engine::PointerRouter>();
  // A catcher without a rect falls back to the road view's bounds from the layout.
  const engine::ScreenRect r =
      rect ? rect->GetScreenRect()
           : engine::ScreenRect{{0.f, layout::kRoadViewBottom}, {layout::kScreenWidth, layout::kRoadViewTop}};
  // The point that worked last time first (hit tests walk every canvas), then the centre,
  // then a grid over the area: money pop-ups or labels may lie on top.
  if (lastTapPoint_ && r.Contains(*lastTapPoint_) && IsSameOrBelow(router.HitUI(*lastTapPoint_), catcher->Node()))
    return lastTapPoint_;
  // The fractions run from the lower left corner: in an area from (0, 400) to (720, 1200), fx 0.25
  // and fy 0.3 give (180, 640).
  std::vector<engine::Vec2> points{r.Center()};
  for (float fy : {0.3f, 0.7f, 0.15f, 0.85f, 0.5f})
    for (float fx : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) points.push_back(r.min + r.Size() * engine::Vec2(fx, fy));
  // The return also stores the point for the next call. A failed search keeps the old one, which
  // may work again once whatever covers it is gone.
  for (const engine::Vec2& p : points)
    if (IsSameOrBelow(router.HitUI(p), catcher->Node())) return lastTapPoint_ = p;
  return std::nullopt;
}

// For a cell outside the board the position is computed from the layout, with half a cell added to
// reach the centre: x = 2 lies 2.5 cells from the origin and x = -1 lies half a cell before it.
std::optional<engine::Vec2> GameSceneProbe::CellPoint(int x, int z) {
  Merge::DetailGrid* grid = Grid();
  if (!grid) return std::nullopt;
  const Merge::Slot* slot = grid->GetSlot({x, 0, z});
  if (slot && slot->Detail()) {
    // Prefers a point where a press really meets the detail. If all are covered, the detail's
    // plain position is returned, and a press there may land on something else.
    if (auto p = PointOnColliders(slot->Detail()->Node(), engine::PhysicsLayerMask::All())) return p;
    return Project(slot->Detail()->Node().Position());
  }
  if (slot) return Project(slot->WorldPosition());
  // Outside the board: where that cell would be.
  return Project(layout::kBoardOrigin + engine::Vec3((x + 0.5f) * layout::kCellSize, 0.f, (z + 0.5f) * layout::kCellSize));
}

engine::PhysicsLayerMask GameSceneProbe::DropMask() {
  // The mask a dragged detail's drop ray is cast against, as the scene's configuration has it:
  // a drop point must reach its target first along that ray.
  const auto* config = Registered<Levels::Configs::MergeConfig>();
  // Falling back to the full mask also makes PointOnColliders() treat the drop as a press, so UI
  // in front then blocks a point.
  return config ? config->DropMask() : engine::PhysicsLayerMask::All();
}

std::optional<engine::Vec2> GameSceneProbe::TargetPoint(const DragTarget& target) {
  switch (target.kind) {
    case DragTarget::Kind::Cell: {
      Merge::DetailGrid* grid = Grid();
      // The cell is a pair (x, z), so its y member carries the grid's z.
      const Merge::Slot* slot = grid ? grid->GetSlot({target.cell.x, 0, target.cell.y}) : nullptr;
      // A drop lands where the drag surface is under the finger: aim at the cell's centre on
      // the board, not at the top of the detail standing in it.
      if (slot) return Project(slot->WorldPosition());
      // Reached when there is no such slot: CellPoint() then gives the place outside the board, or
      // nullopt without a grid.
      return CellPoint(target.cell.x, target.cell.y);
    }
    case DragTarget::Kind::Weapon: {
      auto* upgrade = WeaponUpgrade();
      return Usable(upgrade) ? PointOnColliders(upgrade->Node(), DropMask()) : std::nullopt;
    }
    case DragTarget::Kind::Car: {
      auto* upgrade = CarUpgrade();
      return Usable(upgrade) ? PointOnColliders(upgrade->Node(), DropMask()) : std::nullopt;
    }
    case DragTarget::Kind::Box: {
      auto* box = Box();
      return Usable(box) ? PointOnColliders(box->Node(), DropMask()) : std::nullopt;
    }
    case DragTarget::Kind::Off:
      return Project(layout::kOffBoardPoint);
  }
  // The switch has no default, so a compiler can warn when a new kind is left unhandled. This
  // return covers a value outside the enum.
  return std::nullopt;
}

// Accepts null, so callers can pass a handle's content directly. It checks neither whether the
// button is interactable nor whether something covers it.
std::optional<engine::Vec2> GameSceneProbe::ButtonPoint(const engine::UIButton* button) {
  if (!Usable(button)) return std::nullopt;
  const auto* rect = button->Node().GetComponent<engine::UIRect>();
  // Without a rect the node's position is taken as screen pixels as it stands, with no projection.
  if (!rect) return engine::Vec2(button->Node().Position());
  return rect->GetScreenRect().Center();
}

// Needs both sides to agree: the game rule allows a rebuild, and the button is active and takes a
// press.
bool GameSceneProbe::RebuildOffered() {
  Merge::Rebuild* rebuild = Registered<Merge::Rebuild>();
  UI::RebuildView* view = Find(rebuildView_);
  const engine::UIButton* button = view ? view->button.Get() : nullptr;
  return rebuild && rebuild->CanRebuild() && button && button->Interactable() && button->Node().ActiveInHierarchy();
}

std::optional<engine::Vec2> GameSceneProbe::RebuildPoint() {
  UI::RebuildView* view = Find(rebuildView_);
  // The view is tested first because its button is read in the same expression.
  return view && RebuildOffered() ? ButtonPoint(view->button.Get()) : std::nullopt;
}

int GameSceneProbe::Round() {
  User::PlayerDataHolder* holder = Holder();
  return holder && holder->IsLoaded() ? holder->PlayerData().Round : 1;
}

std::optional<engine::Vec2> GameSceneProbe::BuyPoint() {
  UI::BuyDetailButton* buy = BuyButton();
  return buy ? ButtonPoint(buy->button.Get()) : std::nullopt;
}

// The view is searched for on each call, not cached. A switch in a closed panel gives nullopt
// through ButtonPoint(), which refuses inactive nodes.
std::optional<engine::Vec2> GameSceneProbe::SettingsPoint(SettingsButton button) {
  auto* view = scene_.FindComponent<UI::SoundSettingsView>();
  if (!view) return std::nullopt;
  switch (button) {
    case SettingsButton::Open: return ButtonPoint(view->openButton.Get());
    case SettingsButton::Music: return ButtonPoint(view->musicButton.Get());
    case SettingsButton::Sound: return ButtonPoint(view->effectsButton.Get());
  }
  return std::nullopt;
}

// Gives a point for an active button even if it is not interactable, so ask BonusOffered() as well
// before relying on the press.
std::optional<engine::Vec2> GameSceneProbe::BonusPoint(BonusKind kind) {
  UI::BonusView* view = BonusView();
  if (!view) return std::nullopt;
  return ButtonPoint(view->ButtonOf(kind));
}

// Says nothing about whether the choice is on screen; BonusButtonsReady() answers that.
bool GameSceneProbe::BonusOffered(BonusKind kind) {
  UI::BonusView* view = BonusView();
  if (!view) return false;
  const engine::UIButton* button = view->ButtonOf(kind);
  return button && button->Interactable();
}

std::optional<engine::Vec2> GameSceneProbe::BoxPoint() {
  auto* box = Box();
  // The full mask makes this a press, so points of the box under UI are skipped.
  return Usable(box) ? PointOnColliders(box->Node(), engine::PhysicsLayerMask::All()) : std::nullopt;
}

std::optional<engine::Vec2> GameSceneProbe::BoxEntryPoint(int n) {
  UI::DetailBoxView* view = BoxView();
  // A negative n is turned away before the cast, which would make it a huge index.
  UI::DetailUIView* entry = view && n >= 0 ? view->DisplayedEntry(static_cast<size_t>(n)) : nullptr;
  if (!entry || entry->IsPendingDestroy() || !entry->Node().ActiveSelf()) return std::nullopt;  // waiting below
  // An entry with a button relies on that button alone: if it is inactive the result is nullopt,
  // with no fallback to the rect below.
  if (const engine::UIButton* b = entry->button.Get()) return ButtonPoint(b);
  if (const auto* rect = entry->Node().GetComponent<engine::UIRect>()) return rect->GetScreenRect().Center();
  return engine::Vec2(entry->Node().Position());
}

std::optional<engine::Vec2> GameSceneProbe::BoxClosePoint() {
  UI::DetailBoxView* view = BoxView();
  return view ? ButtonPoint(view->CloseButton()) : std::nullopt;
}

}  // namespace scenes
