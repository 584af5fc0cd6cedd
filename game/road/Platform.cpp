#include "game/road/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneNode.h"
#include "utils/RandomExt.h"

namespace Plugins::Code::Levels {

void Platform::OnCreate() {
  views.clear();
  if (engine::SceneNode* holder = viewsHolder.Get()) {
    for (const auto& child : holder->Children()) views.emplace_back(child.get());
  }
  if (views.empty()) engine::Log::Error("Platform '" + Node().Name() + "' has no looks under its views holder");
  ChangeView();
}

void Platform::ChangeView() {
  for (const auto& view : views)
    if (view) view->SetActive(false);
  if (views.empty()) return;
  engine::Handle<engine::SceneNode> chosen = VantoUtils::RandomExt::ChooseOne(views);
  if (chosen) chosen->SetActive(true);
}

}  // namespace Plugins::Code::Levels
