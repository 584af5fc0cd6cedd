#include "game/ui/FlyMoney.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"
#include "game/base/NumberFormat.h"

namespace Plugins::Code::UI {

void FlyMoney::Init(double count) {
  auto& tweens = GetScene().Service<engine::TweenService>();
  if (engine::TextLabel* label = moneyPlace.Get()) {
    label->SetText(NumberFormat::ShortMoney(count));
    tweens.Fade(*label, *label, 0.f, fadeTime);
  }
  engine::Scene& scene = GetScene();
  engine::SceneNode& node = Node();
  // The move's target is this node, so its completion cannot outlive the pop-up.
  tweens.Move(node, node.Position() + engine::Vec3(0.f, upOffset, 0.f), fadeTime, false)
      .OnComplete([&scene, &node] { scene.Destroy(node); });
}

}  // namespace Plugins::Code::UI
