// Shows every amount earned in combat as a pop-up at a random point of a screen area. The
// progress holder credits the amount (and saves it) and announces it; this view only shows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/ObjectTemplate.h"

#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class FlyMoney;

class FlyMoneyViewManager : public engine::Component {
 public:
  // Authored.
  engine::ObjectTemplate flyMoneyPrefab;  // root carries a FlyMoney
  engine::Handle<engine::SceneNode> leftUp;
  engine::Handle<engine::SceneNode> leftDown;
  engine::Handle<engine::SceneNode> rightUp;
  // The least room kept between two pop-ups, reference pixels: a pop-up drawn where it would
  // meet one still on screen moves to a free place of the area. Below 0: drawn as they fall.
  float gap = -1.f;

  // Earns `count` through the progress holder, which credits it, saves the record and
  // announces it, so that it is shown here; any amount, also 0 or below, is added and shown.
  void AddMoneyAndShow(double count);

  // Raised with the amount after it was shown and credited (the record saved).
  engine::GameEvent<double> OnMoneyShown;

  // The pop-up of the last amount while it is up, else null: a view that shows an amount its
  // own way (a kill's reward in large) hides it.
  FlyMoney* LastShown() const { return _last.Get(); }

  void Inject(engine::InjectionContainer& c) override;
  // Subscribes to the holder's earnings (after the holder's own creation step made its events).
  void OnCreate() override;

 private:
  // Shows an amount the holder credited, then raises OnMoneyShown.
  void Show(double count);
  engine::Vec3 GetRandomPosition() const;
  // Moves the new pop-up off the others, inside the area.
  void KeepApart(FlyMoney& popUp, size_t characters);

  // A pop-up on screen: when it was made and where it began its rise.
  struct Shown {
    engine::Handle<FlyMoney> popUp;
    double start = 0.0;
    engine::Vec3 from{0.f};
    size_t characters = 0;  // of its text
    engine::Vec3 At(double time) const;
  };
  std::vector<Shown> _shown;
  engine::Handle<FlyMoney> _last;

  engine::InjectionContainer* container = nullptr;
  engine::Handle<User::PlayerDataHolder> dataHolder;
};

}  // namespace Plugins::Code::UI
