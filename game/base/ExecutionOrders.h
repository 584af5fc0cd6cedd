// The execution orders of the game's components, in one table with the reason for each.
// Lower runs earlier in every step (creation, start, per-frame); a component not listed here
// runs at 0, in creation order. The scene sorts by these numbers alone, so a dependency
// between two steps is written here, never left to the order in which the scene was built.
#pragma once

namespace Plugins::Code::ExecutionOrders {

// Loads the progress record in its creation step; DetailGrid rebuilds the saved cells from
// the record in its own creation step, so the holder goes first of all.
inline constexpr int kPlayerDataHolder = -100;

// Applies the saved weapon level in its start step, showing that level's weapon and hiding
// the others: before the weapons' own start steps (a hidden weapon never subscribes to the
// road) and before the tutorial's, which asks the player for the current weapon.
inline constexpr int kWeaponUpgrade = -50;

// Decides in its start step which lesson to show, and the weapon lesson asks the player for
// the current weapon, which WeaponUpgrade only knows after its own start step.
inline constexpr int kTutorialManager = 50;

}  // namespace Plugins::Code::ExecutionOrders
