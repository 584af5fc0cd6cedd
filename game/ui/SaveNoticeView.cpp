#include "game/ui/SaveNoticeView.h"

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStoreService.h"
#include "game/player/PlayerDataHolder.h"

namespace Plugins::Code::UI {

namespace {

bool KeepingProgress(engine::Scene& scene, const User::PlayerDataHolder* holder) {
  // A save played on smaller content is left as it is: nothing of this run is kept either.
  if (holder && holder->HoldsBackForContent()) return false;
  auto* service = scene.FindService<engine::PreferenceStoreService>();
  return !service || service->Store().IsKeepingProgress();
}

}  // namespace

void SaveNoticeView::OnStart() {
  _holder = GetScene().FindComponent<User::PlayerDataHolder>();
  Show(!KeepingProgress(GetScene(), _holder.Get()));
}

// Asked every frame: one look at the writer's state, and a failure can begin or end on any
// frame (the writer retries by itself).
void SaveNoticeView::OnUpdate(float) {
  const bool shown = !KeepingProgress(GetScene(), _holder.Get());
  if (shown != _shown) Show(shown);
}

void SaveNoticeView::Show(bool shown) {
  _shown = shown;
  if (engine::SceneNode* node = notice.Get()) node->SetActive(shown);
}

}  // namespace Plugins::Code::UI
