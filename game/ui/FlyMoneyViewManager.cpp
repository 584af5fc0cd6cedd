#include "game/ui/FlyMoneyViewManager.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "engine/tween/Ease.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"
#include "game/base/NumberFormat.h"
#include "game/player/PlayerDataHolder.h"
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

void FlyMoneyViewManager::Show(double count) {
  // The pop-up is decoration: the holder has credited the money whether it shows or not.
  _last = engine::Handle<FlyMoney>();
  if (flyMoneyPrefab) {
    FlyMoney& popUp = container->Instantiate<FlyMoney>(flyMoneyPrefab, &Node());
    popUp.Node().SetPosition(GetRandomPosition());
    // Before Init, which aims the rise from where the pop-up is.
    KeepApart(popUp, NumberFormat::ShortMoney(count).size());
    popUp.Init(count);
    _last = engine::Handle<FlyMoney>(&popUp);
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

namespace {

// Half the screen box of a pop-up's text: the glyphs of bold digits are about 0.62 of the
// size wide.
engine::Vec2 HalfText(const FlyMoney& popUp, size_t characters) {
  const engine::TextLabel* label = popUp.moneyPlace.Get();
  if (!label) return engine::Vec2(0.f);
  const float scale = std::abs(popUp.Node().LossyScale().y);
  return {0.31f * label->fontSize * static_cast<float>(characters) * scale, 0.5f * label->fontSize * scale};
}

}  // namespace

// Where a pop-up made at `start` (game time) from `from` is at `time`: its rise runs with the
// tweening service's default ease.
engine::Vec3 FlyMoneyViewManager::Shown::At(double time) const {
  const FlyMoney* p = popUp.Get();
  if (!p || p->fadeTime <= 0.f) return from;
  const float t = std::clamp(static_cast<float>((time - start) / p->fadeTime), 0.f, 1.f);
  return from + engine::Vec3(0.f, p->upOffset * engine::Evaluate(engine::kDefaultEase, t), 0.f);
}

// Only the place moves, inside the area, and before the pop-up's rise begins (its tweens read
// their start at their first update): no random draw, no change to what is shown or credited.
// A place is taken when the text would come near another pop-up's at any moment while both
// are up (a newer one rises faster at first and would catch up an older one). Tried in turn:
// the drawn place, then the places of a grid over the area, nearest first; when every place
// is taken (a burst of many at once) the drawn one.
void FlyMoneyViewManager::KeepApart(FlyMoney& popUp, size_t characters) {
  const double now = GetScene().Time().TimeSinceStart();
  std::erase_if(_shown, [&](const Shown& s) { return !s.popUp || s.popUp->Node().IsPendingDestroy(); });
  if (gap >= 0.f && leftUp && leftDown && rightUp) {
    const float g = gap * std::abs(popUp.Node().LossyScale().y);
    const engine::Vec3 drawn = popUp.Node().Position();
    const engine::Vec2 half = HalfText(popUp, characters) + g * 0.5f;
    const engine::Vec2 lo(leftUp->Position().x, leftDown->Position().y), hi(rightUp->Position().x, leftUp->Position().y);
    // The drawn place first, then a grid over the area, nearest first.
    std::vector<engine::Vec3> places{drawn};
    const int columns = std::max(1, static_cast<int>((hi.x - lo.x) / (half.x * 2.f)) + 1);
    const int rows = std::max(1, static_cast<int>((hi.y - lo.y) / (half.y * 2.f)) + 1);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        places.emplace_back(lo.x + (hi.x - lo.x) * (columns > 1 ? static_cast<float>(c) / static_cast<float>(columns - 1) : 0.5f),
                            lo.y + (hi.y - lo.y) * (rows > 1 ? static_cast<float>(r) / static_cast<float>(rows - 1) : 0.5f), drawn.z);
    std::stable_sort(places.begin() + 1, places.end(),
                     [&](const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(a, drawn) < glm::distance(b, drawn); });
    for (const engine::Vec3& at : places) {
      const Shown candidate{engine::Handle<FlyMoney>(&popUp), now, at, characters};
      bool clear = true;
      for (const Shown& other : _shown) {
        const FlyMoney& o = *other.popUp;
        const engine::Vec2 reach = half + HalfText(o, other.characters) + g * 0.5f;
        // Until the older one is gone, at a few moments.
        const double end = other.start + o.fadeTime;
        for (int k = 0; k <= 4 && clear; ++k) {
          const double time = now + (end - now) * k / 4.0;
          const engine::Vec3 a = candidate.At(time), b = other.At(time);
          clear = std::abs(a.x - b.x) >= reach.x || std::abs(a.y - b.y) >= reach.y;
        }
        if (!clear) break;
      }
      if (clear) {
        popUp.Node().SetPosition(at);
        _shown.push_back(candidate);
        return;
      }
    }
    popUp.Node().SetPosition(drawn);
  }
  _shown.push_back({engine::Handle<FlyMoney>(&popUp), now, popUp.Node().Position(), characters});
}

}  // namespace Plugins::Code::UI
