// Shows the money earned in combat as numbers that rise from where each shot hit. The hits
// of a burst on one enemy gather into one number that grows, instead of a new label for each;
// where a number goes is claimed through the callouts (Callouts::Claim), so it covers no
// other number, no callout and no hit-point bar. An amount that comes from no hit is shown
// at a random point of a screen area, as clear of the others. The progress holder credits the
// amount (and saves it) and announces it; this view only shows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/di/ObjectTemplate.h"

#include <string>
#include <vector>

namespace engine {
class InjectionContainer;
class SceneNode;
class UIRect;
}  // namespace engine

namespace Plugins::Code::User {
class PlayerDataHolder;
}
namespace Plugins::Code::Levels {
class Road;
}
namespace Plugins::Code::Enemies {
class Enemy;
}

namespace Plugins::Code::UI {

class Callouts;
class FlyMoney;

class FlyMoneyViewManager : public engine::Component {
 public:
  // Authored.
  engine::ObjectTemplate flyMoneyPrefab;  // root carries a FlyMoney
  engine::Handle<engine::SceneNode> leftUp;
  engine::Handle<engine::SceneNode> leftDown;
  engine::Handle<engine::SceneNode> rightUp;
  // The least room kept between two pop-ups, reference pixels (the arbiter's gap). Below 0:
  // drawn where they fall.
  float gap = -1.f;
  // Places every number (null: drawn where it falls); the enemies whose hits are shown.
  engine::Handle<Callouts> callouts;
  engine::Handle<Levels::Road> road;
  // The road's view on screen (the tap area): a hit's number stays inside it.
  engine::Handle<engine::UIRect> roadView;
  // Hits on one enemy this soon after a number appeared add to it.
  float gatherTime = 0.5f;
  // How far above the hit a number starts, reference pixels.
  float lift = 24.f;

  // Earns `count` through the progress holder, which credits it, saves the record and
  // announces it, so that it is shown here; any amount, also 0 or below, is added and shown.
  void AddMoneyAndShow(double count);

  // Raised with the amount after it was shown and credited (the record saved).
  engine::GameEvent<double> OnMoneyShown;
  // Raised when a new number appears (not when one grows): a burst is one coin, not ten.
  engine::GameEvent<double> OnNumberStarted;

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
  // The enemy hit in this frame (with the place of the hit), or null.
  Enemies::Enemy* HitNow() const;
  // The latest number, while it is up.
  FlyMoney* NewestUp() const;
  // A number still gathering the hits on `enemy`, or null.
  FlyMoney* Gathering(const Enemies::Enemy& enemy) const;
  // Places a new number near `at` (pixels), claiming its path; false when no place is clear
  // and an older number can take the amount.
  bool Place(FlyMoney& popUp, engine::Vec3 at, const std::string& widest, bool inRoadView);

  engine::Handle<FlyMoney> _last;
  engine::Handle<FlyMoney> _gathering;
  engine::Handle<FlyMoney> _newest;
  engine::Handle<Enemies::Enemy> _gatheringOn;
  double _gatheringSince = 0.0;

  engine::InjectionContainer* container = nullptr;
  engine::Handle<User::PlayerDataHolder> dataHolder;
};

}  // namespace Plugins::Code::UI
