#include "game/ui/FlyMoneyViewManager.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "engine/view/SceneCamera.h"
#include "game/base/NumberFormat.h"
#include "game/enemies/Enemy.h"
#include "game/player/PlayerDataHolder.h"
#include "game/road/Road.h"
#include "game/ui/Callouts.h"
#include "game/ui/FlyMoney.h"

#include <algorithm>
#include <cmath>

namespace Plugins::Code::UI {

void FlyMoneyViewManager::Inject(engine::InjectionContainer& c) {
  container = &c;
  dataHolder = c.Resolve<User::PlayerDataHolder>();
}

void FlyMoneyViewManager::OnCreate() { dataHolder->OnMoneyEarned.Add(this, &FlyMoneyViewManager::Show); }

void FlyMoneyViewManager::AddMoneyAndShow(double count) { dataHolder->EarnMoney(count); }

Enemies::Enemy* FlyMoneyViewManager::HitNow() const {
  Levels::Road* r = road.Get();
  Levels::Road::EnemyList* enemies = r ? r->Enemies() : nullptr;
  if (!enemies) return nullptr;
  const int64_t frame = const_cast<FlyMoneyViewManager*>(this)->GetScene().Time().FrameCount();
  for (const auto& h : *enemies)
    if (Enemies::Enemy* enemy = h.Get(); enemy && enemy->LastHitFrame() == frame) return enemy;
  return nullptr;
}

FlyMoney* FlyMoneyViewManager::NewestUp() const {
  FlyMoney* newest = _newest.Get();
  return newest && !newest->Node().IsPendingDestroy() && newest->Node().ActiveSelf() ? newest : nullptr;
}

FlyMoney* FlyMoneyViewManager::Gathering(const Enemies::Enemy& enemy) const {
  FlyMoney* popUp = _gathering.Get();
  if (!popUp || popUp->Node().IsPendingDestroy() || !popUp->Node().ActiveSelf()) return nullptr;
  if (_gatheringOn.Get() != &enemy) return nullptr;
  const double now = const_cast<FlyMoneyViewManager*>(this)->GetScene().Time().TimeSinceStart();
  return now - _gatheringSince <= static_cast<double>(gatherTime) ? popUp : nullptr;
}

void FlyMoneyViewManager::Show(double count) {
  // The pop-up is decoration: the holder has credited the money whether it shows or not.
  _last = engine::Handle<FlyMoney>();
  if (flyMoneyPrefab) {
    Enemies::Enemy* hit = HitNow();
    // A kill's reward is paid before its hit's own money: the kill shows it in large, so it
    // is not gathered (KillPayoff hides it at once).
    const bool reward = hit && !(hit->hp > 0.f) && hit->IsAlive;
    if (FlyMoney* growing = hit && !reward ? Gathering(*hit) : nullptr) {
      growing->Add(count);
      _last = engine::Handle<FlyMoney>(growing);
      OnMoneyShown.Raise(count);
      return;
    }
    engine::Vec3 at = GetRandomPosition();
    bool inRoadView = false;
    if (hit) {
      const engine::Vec3 point = hit->LastHitPoint();
      if (const engine::SceneCamera* camera = engine::SceneCamera::Showing(GetScene(), point)) {
        const engine::Vec3 s = camera->WorldToScreenPoint(point);
        if (s.z > 0.f) {
          at = engine::Vec3(s.x, s.y + lift * std::abs(Node().LossyScale().y), 0.f);
          inRoadView = true;
        }
      }
    }
    FlyMoney& popUp = container->Instantiate<FlyMoney>(flyMoneyPrefab, &Node());
    popUp.Node().SetPosition(at);
    // Room for the number to grow by a digit while it gathers. Where no place is clear (the
    // road full of numbers) the amount goes to the newest number still up instead.
    if (!reward && !Place(popUp, at, NumberFormat::ShortMoney(count) + "0", inRoadView)) {
      if (FlyMoney* newest = NewestUp()) {
        GetScene().Destroy(popUp.Node());
        newest->Add(count);
        _last = engine::Handle<FlyMoney>(newest);
        OnMoneyShown.Raise(count);
        return;
      }
    }
    // Before Init, which aims the rise from where the pop-up is.
    popUp.Init(count);
    _last = engine::Handle<FlyMoney>(&popUp);
    if (!reward) _newest = engine::Handle<FlyMoney>(&popUp);
    if (hit && !reward) {
      _gathering = engine::Handle<FlyMoney>(&popUp);
      _gatheringOn = engine::Handle<Enemies::Enemy>(hit);
      _gatheringSince = GetScene().Time().TimeSinceStart();
    }
    if (!reward) OnNumberStarted.Raise(count);
  }
  OnMoneyShown.Raise(count);
}

engine::Vec3 FlyMoneyViewManager::GetRandomPosition() const {
  if (!leftUp || !leftDown || !rightUp) return Node().Position();
  // Two draws, x first; only these coordinates of the three corners are read.
  const float x = engine::Random::Range(leftUp->Position().x, rightUp->Position().x);
  const float y = engine::Random::Range(leftDown->Position().y, leftUp->Position().y);
  return {x, y, 0.f};
}

// Only the place moves, before the pop-up's rise begins (its tweens read their start at their
// first update): no random draw, no change to what is shown or credited.
bool FlyMoneyViewManager::Place(FlyMoney& popUp, engine::Vec3 at, const std::string& widest, bool inRoadView) {
  Callouts* arbiter = callouts.Get();
  const engine::TextLabel* label = popUp.moneyPlace.Get();
  if (!arbiter || !label || gap < 0.f) return true;
  const float scale = std::abs(popUp.Node().LossyScale().y);
  const engine::Vec2 half = Callouts::TextHalf(widest, label->fontSize) * scale;
  const float rise = popUp.upOffset;
  engine::ScreenRect within;
  if (inRoadView) {
    const engine::UIRect* view = roadView.Get();
    if (!view) return true;
    within = view->GetScreenRect();
  } else if (leftUp && leftDown && rightUp) {
    // The area holds the number's start; its rise may go past the area's top.
    const engine::Vec2 lo(leftUp->Position().x, leftDown->Position().y), hi(rightUp->Position().x, leftUp->Position().y);
    within = {lo - half, hi + half + engine::Vec2(0.f, rise)};
  } else {
    return true;
  }
  const std::optional<engine::Vec2> placed =
      arbiter->Claim(engine::Vec2(at), half, rise, popUp.fadeTime, within, engine::kDefaultEase, NewestUp() != nullptr);
  if (!placed) return false;
  popUp.Node().SetPosition(engine::Vec3(*placed, at.z));
  return true;
}

}  // namespace Plugins::Code::UI
