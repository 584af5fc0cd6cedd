/*
 * Init sets the total and starts a fade and a rise of equal length, and the end of the rise
 * destroys the node; a later Add changes only the text and the scale, so it does not prolong the
 * pop-up's life.
 */
#include "game/ui/FlyMoney.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/TextLabel.h"
#include "game/base/NumberFormat.h"

namespace Plugins::Code::UI {

void FlyMoney::Init(double count) {
  _total = count;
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

void FlyMoney::Add(double count) {
  _total += count;
  if (engine::TextLabel* label = moneyPlace.Get()) label->SetText(NumberFormat::ShortMoney(_total));
  engine::SceneNode& node = Node();
  // Stops a pop still running, so that two tweens do not drive the scale at once when amounts come
  // close together.
  _punch.Kill();
  node.SetLocalScale(engine::Vec3(punch));
  _punch = GetScene().Service<engine::TweenService>().Scale(node, engine::Vec3(1.f), punchTime).SetEase(engine::EaseKind::OutQuad);
}

}  // namespace Plugins::Code::UI
