/*
 * Gives a piece its look and carries it through a drag. Init must follow Inject, since it reads
 * the shake settings from the config, and it also fetches the camera that the drag and drop rays
 * need. Each drag step moves only the node, while the slot stays reserved until the drop settles.
 * The drop casts a ray of its own with a different mask, and falls back to the board under the
 * node's position when the ray finds no taker.
 */
#include "game/merge/Detail.h"

#include "engine/core/Scene.h"
#include "engine/di/InjectionContainer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/SceneCamera.h"
#include "game/base/NumberFormat.h"
#include "game/merge/DetailBox.h"
#include "game/merge/DetailGrid.h"
#include "game/merge/MergeConfig.h"
#include "game/merge/Slot.h"
#include "game/upgrades/IUpgradable.h"

#include <algorithm>
#include <string>

namespace Plugins::Code::Merge {

void Detail::Inject(engine::InjectionContainer& c) {
  config = &c.Resolve<Levels::Configs::MergeConfig>();
  grid = c.Resolve<DetailGrid>();
}

int Detail::MaxLevel() const {
  // Starts from the first entry, so the list may be in any order: levels 0, 3, 1 give 3. An empty
  // list gives 0.
  int maxLevel = levelToMeshes.empty() ? 0 : levelToMeshes.front().level;
  for (const auto& entry : levelToMeshes) maxLevel = std::max(maxLevel, entry.level);
  return maxLevel;
}

void Detail::Init(int level) {
  _camera = engine::SceneCamera::Main(GetScene());
  _level = level;
  if (text) text->SetText(UI::NumberFormat::Level(level));
  for (auto& entry : levelToMeshes) {
    if (entry.level == level && buildLevelLook) {
      if (!entry.mesh)
        if (engine::SceneNode* holder = meshesHolder.Get()) entry.mesh = engine::Handle<engine::SceneNode>(&holder->CreateChild("Level" + std::to_string(level + 1)));
      // Only an empty node is built, so a look that was authored there is kept. A node created
      // just above is named one higher than its level: level 0 becomes "Level1".
      if (engine::SceneNode* mesh = entry.mesh.Get(); mesh && mesh->ChildCount() == 0) buildLevelLook(*mesh, level);
    }
    if (engine::SceneNode* mesh = entry.mesh.Get()) mesh->SetActive(entry.level == level);
  }

  engine::ShakeSettings shake;
  shake.duration = config->ShakeTime();
  shake.strength = engine::Vec3(config->ShakeForce());
  shake.vibrato = config->ShakeVibrato();
  shake.randomness = 90.f;
  shake.fadeOut = true;
  shake.mode = engine::ShakeRandomness::Full;
  GetScene().Service<engine::TweenService>().ShakeScale(Node(), shake).SetEase(config->ShakeEase());
}

void Detail::SetSlot(Merge::Slot& slot) {
  if (&slot != _slot) {
    // The old cell is freed before the new one is recorded; staying in the same slot skips this
    // and only recentres the piece.
    if (_slot) _slot->Take();
    _slot = &slot;
  }
  Node().SetPosition(_slot->WorldPosition());
}

void Detail::OnBeginDrag(const engine::PointerEvent& event) { OnDragBegan.Raise(*this, event); }

void Detail::OnDrag(const engine::PointerEvent& event) {
  if (engine::SceneCamera* camera = _camera.Get()) {
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vec3(event.position, 0.f));
    auto hit = GetScene().Service<engine::PhysicsWorld>().Raycast(ray, kRayDistance, config->DraggableMask());
    // When the ray misses the drag surface the piece stays at its last point, but the views still
    // hear of the move.
    if (hit) Node().SetPosition(hit->point);
  }
  OnDragMoved.Raise(*this, event);
}

void Detail::OnEndDrag(const engine::PointerEvent& event) {
  Drop(event);
  OnDragEnded.Raise(*this, event);
}

void Detail::Drop(const engine::PointerEvent& event) {
  if (engine::SceneCamera* camera = _camera.Get()) {
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vec3(event.position, 0.f));
    auto hit = GetScene().Service<engine::PhysicsWorld>().Raycast(ray, kRayDistance, config->DropMask());
    // Only the node hit is asked, so an upgradable object carries its own collider.
    if (hit && hit->node) {
      if (auto* upgradable = hit->node->GetComponent<User::Upgrades::IUpgradable>()) {
        if (upgradable->Upgrade(_level)) {
          if (_slot) _slot->Take();
          // Destruction waits for the end of the frame, so OnEndDrag can still raise OnDragEnded
          // with this detail.
          GetScene().Destroy(Node());
        } else {
          ReturnToSlot();
          OnDropRefused.Raise(*this);
        }
        return;
      }
      if (auto* box = hit->node->GetComponent<DetailBox>()) {
        // The box records the level, frees the cell and destroys the piece itself.
        box->AddDetail(*this, true);
        return;
      }
    }
  }
  // Judged by where the last drag step left the node, not by the drop ray.
  if (grid->IsOnGrid(Node().Position())) {
    // On a refusal the board has already put the piece back in its own cell, so only the event is
    // left to raise.
    if (!grid->TryDrop(*this)) OnDropRefused.Raise(*this);
    return;
  }
  ReturnToSlot();
  OnDropRefused.Raise(*this);
}

// Back to the cell by position only: the slot does not change, so nothing is raised.
void Detail::ReturnToSlot() {
  if (_slot) Node().SetPosition(_slot->WorldPosition());
}

void Detail::GetMeshes() {
  // Cleared before the holder is checked, so a missing holder leaves the list empty. Three
  // children give levels 0, 1 and 2, and MaxLevel then returns 2.
  levelToMeshes.clear();
  engine::SceneNode* holder = meshesHolder.Get();
  if (!holder) return;
  levelToMeshes.reserve(holder->ChildCount());
  for (size_t i = 0; i < holder->ChildCount(); ++i)
    levelToMeshes.push_back({engine::Handle<engine::SceneNode>(&holder->Child(i)), static_cast<int>(i)});
}

}  // namespace Plugins::Code::Merge
