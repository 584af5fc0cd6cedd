#include "game/ui/KillPayoff.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/view/ParticleEffect.h"
#include "engine/view/SceneCamera.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/Callouts.h"
#include "game/ui/FlyMoney.h"
#include "game/ui/FlyMoneyViewManager.h"
#include "game/ui/MoneyView.h"
#include "game/base/NumberFormat.h"

#include <cmath>

namespace Plugins::Code::UI {

void KillPayoff::OnStart() {
  if (Levels::Road* r = road.Get()) r->OnEnemyOnRoad.Add(this, &KillPayoff::Track);
  if (FlyMoneyViewManager* m = flyMoney.Get()) m->OnMoneyShown.Add(this, &KillPayoff::Shown);
  // Read once at rest, so that punches which interrupt each other still return to the true size.
  if (engine::SceneNode* icon = counterIcon.Get()) _iconScale = icon->LocalScale();
  for (const auto& c : coins)
    if (engine::UIImage* coin = c.Get()) coin->Node().SetActive(false);
}

void KillPayoff::Track(Enemies::Enemy& enemy) { enemy.OnDead.Add(this, &KillPayoff::Pay); }

// The reward is the last amount shown before the death is told: the enemy pays it first.
void KillPayoff::Shown(double amount) { _lastAmount = amount; }

void KillPayoff::Pay(Enemies::Enemy& enemy) {
  ++_paid;
  // The reward shows here in large, not again as a hit's small pop-up.
  if (FlyMoneyViewManager* m = flyMoney.Get())
    if (FlyMoney* popUp = m->LastShown()) popUp->Node().SetActive(false);
  engine::Scene& scene = GetScene();
  const engine::Vec3 wreck = enemy.Node().Position() + engine::Vec3(0.f, burstHeight, 0.f);
  if (engine::ParticleEffect* fx = burst.Get()) {
    fx->Node().SetPosition(wreck);
    fx->Play();
  }
  engine::SceneCamera* camera = engine::SceneCamera::Showing(scene, wreck);
  if (!camera) return;
  const engine::Vec3 s = camera->WorldToScreenPoint(wreck);
  const engine::Vec2 at(s);
  const float scale = screen ? screen->ScaleFactor() : 1.f;
  // The coins burst out below the wreck and the reward stands above it, so neither covers
  // the other; later texts keep off the coins until they leave for the counter.
  if (Callouts* texts = callouts.Get()) {
    const float reach = scatter * scale + 24.f * scale;
    texts->Reserve({at - engine::Vec2(reach, reach), at + engine::Vec2(reach, 0.f)}, scatterTime + flightTime * 0.5f);
    texts->Show(NumberFormat::Format(rewardText, _lastAmount), at + engine::Vec2(0.f, reward.size * 0.5f * scale),
                reward, camera);
  }

  auto& tweens = scene.Service<engine::TweenService>();
  const engine::SceneNode* icon = counterIcon.Get();
  const engine::Vec3 target = icon ? icon->Position() : engine::Vec3(at, 0.f);
  for (auto& f : _flights) f.Kill();
  _flights.clear();
  const size_t n = coins.size();
  for (size_t i = 0; i < n; ++i) {
    engine::UIImage* coin = coins[i].Get();
    if (!coin) continue;
    engine::SceneNode& node = coin->Node();
    node.SetActive(true);
    node.SetPosition(engine::Vec3(at, 0.f));
    node.SetLocalScale(engine::Vec3(0.3f));
    // Out in a fan below the wreck first, then each in its turn to the counter.
    const float angle = 3.1415927f * (1.1f + 0.8f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
    const engine::Vec2 out = at + engine::Vec2(std::cos(angle), std::sin(angle)) * scatter * scale;
    engine::Handle<engine::SceneNode> flying(&node);
    _flights.push_back(tweens.Sequence()
                           .Append(tweens.Move(node, engine::Vec3(out, 0.f), scatterTime).SetEase(engine::EaseKind::OutQuad))
                           .Join(tweens.Scale(node, engine::Vec3(1.f), scatterTime).SetEase(engine::EaseKind::OutBack))
                           .AppendInterval(stagger * static_cast<float>(i))
                           .Append(tweens.Move(node, target, flightTime).SetEase(engine::EaseKind::InQuad))
                           .OnComplete([this, flying] {
                             if (engine::SceneNode* c = flying.Get()) c->SetActive(false);
                             Punch();
                           }));
  }
  // The counter shows the money before the kill until the first coin is in, then counts up.
  if (MoneyView* view = moneyView.Get(); view && playerDataHolder)
    view->CountUpFrom(playerDataHolder->PlayerData().Money - _lastAmount, scatterTime + flightTime,
                      countTime + stagger * static_cast<float>(n), countSteps);
}

void KillPayoff::Punch() {
  engine::SceneNode* icon = counterIcon.Get();
  if (!icon) return;
  _punch.Kill();
  // Set from the stored scale, not the current one, so coins landing close together do not swell
  // the icon further each time.
  icon->SetLocalScale(_iconScale * counterPunch);
  _punch = GetScene().Service<engine::TweenService>().Scale(*icon, _iconScale, counterPunchTime).SetEase(engine::EaseKind::OutQuad);
}

}  // namespace Plugins::Code::UI
