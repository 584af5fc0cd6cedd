/*
 * Shows one of the child nodes under the views holder, picked at random among those whose range
 * admits the player's kill count. OnCreate collects the children once and makes the first choice;
 * ChangeView can then be called again for a new one.
 */
#include "game/road/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "game/player/PlayerDataHolder.h"
#include "utils/RandomExt.h"

namespace Plugins::Code::Levels {

void Platform::Inject(engine::InjectionContainer& c) {
  if (c.IsBound<User::PlayerDataHolder>()) playerDataHolder = &c.Resolve<User::PlayerDataHolder>();
}

void Platform::OnCreate() {
  views.clear();
  if (engine::SceneNode* holder = viewsHolder.Get()) {
    for (const auto& child : holder->Children()) views.emplace_back(child.get());
  }
  if (views.empty()) engine::Log::Error("Platform '" + Node().Name() + "' has no looks under its views holder");
  ChangeView();
}

// Throws through PlayerData() if the holder exists but has not loaded its record yet.
int32_t Platform::Kills() const { return playerDataHolder ? playerDataHolder->PlayerData().EnemyKilled : 0; }

// Everything is switched off first so that at most one look stays visible.
void Platform::ChangeView() {
  for (const auto& view : views)
    if (view) view->SetActive(false);
  if (views.empty()) return;
  std::vector<engine::Handle<engine::SceneNode>> allowed;
  if (!viewRanges.empty()) {
    const int32_t kills = Kills();
    // Ranges pair with looks by index, and a look beyond the last range is always allowed.
    for (size_t i = 0; i < views.size(); ++i)
      if (i >= viewRanges.size() || viewRanges[i].Contains(kills)) allowed.push_back(views[i]);
  }
  // Without ranges (or when they leave nothing) the choice is among every look.
  engine::Handle<engine::SceneNode> chosen = VantoUtils::RandomExt::ChooseOne(allowed.empty() ? views : allowed);
  if (chosen) chosen->SetActive(true);
}

}  // namespace Plugins::Code::Levels
