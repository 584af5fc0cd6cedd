#include "game/ui/FlyMoneyViewManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "game/player/PlayerDataHolder.h"
#include "game/ui/FlyMoney.h"

namespace Plugins::Code::UI {

void FlyMoneyViewManager::Inject(engine::InjectionContainer& c) {
  container = &c;
  dataHolder = c.Resolve<User::PlayerDataHolder>();
}

void FlyMoneyViewManager::AddMoneyAndShow(float count) {
  // The pop-up is decoration; the money is credited even when the template is missing.
  if (flyMoneyPrefab) {
    FlyMoney& popUp = container->Instantiate<FlyMoney>(flyMoneyPrefab, &Node());
    popUp.Node().SetPosition(GetRandomPosition());
    popUp.Init(count);
  }
  dataHolder->AddMoney(count, true);
  OnMoneyShown.Raise(count);
}

engine::Vec3 FlyMoneyViewManager::GetRandomPosition() const {
  if (!leftUp || !leftDown || !rightUp) return Node().Position();
  // Two draws, x first; only these coordinates of the three corners are read.
  const float x = engine::Random::Range(leftUp->Position().x, rightUp->Position().x);
  const float y = engine::Random::Range(leftDown->Position().y, leftUp->Position().y);
  return {x, y, 0.f};
}

}  // namespace Plugins::Code::UI
