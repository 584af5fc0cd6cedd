#include "game/ui/BoxCountView.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"
#include "game/player/PlayerDataHolder.h"

#include <string>

namespace Plugins::Code::UI {

namespace {

int StoredCount(User::PlayerDataHolder* holder) {
  if (!holder) return 0;
  const auto& stored = holder->PlayerData().DetailsInTrash;
  return stored ? static_cast<int>(stored->size()) : 0;
}

}  // namespace

void BoxCountView::OnStart() {
  if (engine::SceneNode* node = badge.Get()) _rest = node->LocalScale();
  Show(StoredCount(playerDataHolder.Get()), false);
}

// Read every frame: a size, so cheaper than listening to every way in and out of the box.
void BoxCountView::OnUpdate(float) {
  const int count = StoredCount(playerDataHolder.Get());
  if (count != _shown) Show(count, true);
}

void BoxCountView::Show(int count, bool pop) {
  _shown = count;
  if (engine::TextLabel* text = countText.Get()) text->SetText(std::to_string(count));
  if (engine::SceneNode* node = contents.Get()) node->SetActive(count > 0);
  engine::SceneNode* node = badge.Get();
  if (!node) return;
  node->SetActive(count > 0);
  if (!pop || count == 0 || popTime <= 0.f) return;
  auto& tweens = GetScene().Service<engine::TweenService>();
  // From the authored size every time, so pops close together never leave it grown.
  _pop.Kill();
  node->SetLocalScale(_rest);
  const engine::Vec3 rest = _rest;
  _pop = tweens.Sequence()
      .Append(tweens.Scale(*node, rest * popScale, popTime * 0.4f).SetEase(engine::EaseKind::OutQuad))
      .Append(tweens.Scale(*node, rest, popTime * 0.6f).SetEase(engine::EaseKind::OutBack));
}

}  // namespace Plugins::Code::UI
