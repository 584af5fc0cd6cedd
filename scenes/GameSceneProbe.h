// Reads a running game scene the way a player sees it (board, box panel, enemy, bonus choice,
// tutorial) and finds the screen points at which a finger reaches its objects, by projecting
// them through the main camera. Shared by the headless runner's script and autoplayer and by
// the scene tests, so all of them press where a player would.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsLayerMask.h"
#include "game/upgrades/BonusKinds.h"

#include <optional>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
class SceneNode;
class UIButton;
}  // namespace engine

namespace Plugins::Code {
namespace User {
class Player;
class PlayerDataHolder;
struct PlayerData;
class InputCatcher;
namespace Upgrades {
class WeaponUpgrade;
class CarUpgrade;
}  // namespace Upgrades
}  // namespace User
namespace Levels {
class Road;
}
namespace Merge {
class DetailGrid;
class DetailBox;
}  // namespace Merge
namespace UI {
class RebuildView;
class BonusView;
class DetailBoxView;
class BuyDetailButton;
class TutorialManager;
}  // namespace UI
}  // namespace Plugins::Code

namespace scenes {

struct EnemyState {
  int order = 0;
  float hp = 0.f;
  float startHp = 0.f;
};

// Where a dragged detail is let go.
struct DragTarget {
  enum class Kind { Cell, Weapon, Car, Box, Off };
  Kind kind = Kind::Off;
  engine::Vec2i cell{0};  // (x, z) for Kind::Cell

  static DragTarget Cell(int x, int z) { return {Kind::Cell, {x, z}}; }
  static DragTarget Weapon() { return {Kind::Weapon, {}}; }
  static DragTarget Car() { return {Kind::Car, {}}; }
  static DragTarget Box() { return {Kind::Box, {}}; }
  static DragTarget Off() { return {Kind::Off, {}}; }
};

// The kinds of the bonus choice: the game's one list (game/upgrades/BonusKinds.h).
using BonusKind = Plugins::Code::User::Upgrades::BonusKind;

// The settings button of the top bar and the two switches of its panel.
enum class SettingsButton { Open, Music, Sound };

class GameSceneProbe {
 public:
  explicit GameSceneProbe(engine::Scene& scene);

  engine::Scene& Scene() const { return scene_; }

  // --- the scene's objects (null when the scene has none) ----------------------------------
  // The first eight are the composition root's (see MyGameInstaller), resolved from the
  // scene's container; the others are found in the scene.
  Plugins::Code::Merge::DetailGrid* Grid();
  Plugins::Code::User::PlayerDataHolder* Holder();
  // The live record (null before the holder's creation step).
  const Plugins::Code::User::PlayerData* Record();
  Plugins::Code::Levels::Road* Road();
  Plugins::Code::User::Player* Player();
  Plugins::Code::User::InputCatcher* InputCatcher();
  Plugins::Code::UI::BonusView* BonusView();
  Plugins::Code::UI::DetailBoxView* BoxView();
  Plugins::Code::Merge::DetailBox* Box();
  Plugins::Code::UI::BuyDetailButton* BuyButton();
  Plugins::Code::UI::TutorialManager* Tutorial();
  Plugins::Code::User::Upgrades::WeaponUpgrade* WeaponUpgrade();
  Plugins::Code::User::Upgrades::CarUpgrade* CarUpgrade();

  // --- what a player sees -----------------------------------------------------------------
  // Level per slot in slot order, nullopt for a free cell.
  std::vector<std::optional<int>> BoardLevels();
  // Level of the detail in cell (x, 0, z); nullopt when free or outside the board.
  std::optional<int> LevelAt(int x, int z);
  // Cells (x, z) of the slots, in slot order.
  std::vector<engine::Vec2i> Cells();
  // The cells a player can use, with their levels, into the caller's buffers (for a caller
  // that looks every frame and would otherwise allocate both every time): every slot in slot
  // order but the closed empty ones.
  void ReadBoard(std::vector<std::optional<int>>& levels, std::vector<engine::Vec2i>& cells);
  // Levels of the box panel's entries, in display order.
  std::vector<int> BoxPanelLevels();
  // What the box holds without listing it: the number of entries, (level, count) per level
  // from the lowest, and the display index of the first entry of a level.
  size_t BoxEntryCount();
  std::vector<std::pair<int, size_t>> BoxLevelCounts();
  // The same into the caller's buffer.
  void ReadBoxCounts(std::vector<std::pair<int, size_t>>& counts);
  std::optional<int> BoxFirstIndexOfLevel(int level);
  // How many entries the box panel's card shows (the first ones in display order); the
  // others wait below it, out of reach.
  size_t BoxShownCount();
  // Display index of the entry added first (the one the box lesson points at).
  std::optional<int> BoxFirstAddedIndex();
  // What a pick of `kind` adds to its multiplier, as its button promises (0: adds none).
  float BonusStep(BonusKind kind);
  bool BoxPanelOpen();
  // The live enemy on the road (arrived, not dead), or nullopt.
  std::optional<EnemyState> EnemyOnRoad();
  bool BonusChoiceShown();
  // The bonus buttons have popped up and take a press.
  bool BonusButtonsReady();
  bool BuyInteractable();
  // The lesson the tutorial's hand is showing, or null.
  const char* Lesson();
  // The stored text of the progress record (what the store holds now), or empty.
  std::string StoredRecordText();

  // --- where a finger goes (screen pixels, origin bottom-left) -----------------------------
  std::optional<engine::Vec2> TapPoint();
  // The detail in cell (x, 0, z), or the cell's centre when it is free.
  std::optional<engine::Vec2> CellPoint(int x, int z);
  std::optional<engine::Vec2> TargetPoint(const DragTarget& target);
  std::optional<engine::Vec2> ButtonPoint(const engine::UIButton* button);
  std::optional<engine::Vec2> BuyPoint();
  // The REBUILD button while it is offered and takes a press (an open bonus choice covers it).
  bool RebuildOffered();
  std::optional<engine::Vec2> RebuildPoint();
  // The round played now (1 without a record).
  int Round();
  std::optional<engine::Vec2> BonusPoint(BonusKind kind);
  // Whether that bonus button takes a press (a complete workshop offers no free detail).
  bool BonusOffered(BonusKind kind);
  // Null for a switch while the panel is closed.
  std::optional<engine::Vec2> SettingsPoint(SettingsButton button);
  std::optional<engine::Vec2> BoxPoint();
  // The n-th entry of the box panel in display order (from 0).
  std::optional<engine::Vec2> BoxEntryPoint(int n);
  std::optional<engine::Vec2> BoxClosePoint();

  // The screen point of `world`.
  std::optional<engine::Vec2> Project(engine::Vec3 world);

 private:
  // An object the composition root registered, from the scene's container.
  template <class T>
  auto* Registered();
  // A component that is not registered, found in the scene once and then kept.
  template <class T>
  T* Find(engine::Handle<T>& cache);
  engine::PhysicsLayerMask DropMask();
  // A point on `node`'s colliders that a ray through it (against `mask`) reaches first.
  std::optional<engine::Vec2> PointOnColliders(engine::SceneNode& node, engine::PhysicsLayerMask mask);

  engine::Scene& scene_;
  engine::Handle<Plugins::Code::UI::BuyDetailButton> buy_;
  engine::Handle<Plugins::Code::UI::TutorialManager> tutorial_;
  engine::Handle<Plugins::Code::UI::RebuildView> rebuildView_;
  engine::Handle<Plugins::Code::User::Upgrades::WeaponUpgrade> weaponUpgrade_;
  engine::Handle<Plugins::Code::User::Upgrades::CarUpgrade> carUpgrade_;
  std::optional<engine::Vec2> lastTapPoint_;
};

}  // namespace scenes
