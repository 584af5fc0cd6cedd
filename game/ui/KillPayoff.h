// The moment of a kill, before the bonus choice fades in: a burst at the wreck, the reward in
// large letters there, coins flying from it to the money counter, and the counter counting up
// as they land. A view only: the reward was paid by the enemy's death, as it always is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/Callouts.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class ParticleEffect;
class SceneNode;
class UIImage;
}  // namespace engine
namespace Plugins::Code::Enemies {
class Enemy;
}
namespace Plugins::Code::Levels {
class Road;
}
namespace Plugins::Code::User {
class PlayerDataHolder;
}

namespace Plugins::Code::UI {

class Callouts;
class FlyMoneyViewManager;
class MoneyView;

class KillPayoff : public engine::Component {
 public:
  // Authored.
  engine::Handle<Levels::Road> road;
  engine::Handle<FlyMoneyViewManager> flyMoney;
  engine::Handle<MoneyView> moneyView;
  engine::Handle<User::PlayerDataHolder> playerDataHolder;
  engine::Handle<engine::SceneNode> counterIcon;  // where the coins fly to
  engine::Handle<Callouts> callouts;
  engine::Handle<engine::Canvas> screen;
  std::vector<engine::Handle<engine::UIImage>> coins;  // on the screen canvas, hidden between kills
  engine::Handle<engine::ParticleEffect> burst;        // in the world
  float burstHeight = 0.9f;                            // over the wreck's base, world units
  CalloutStyle reward;
  std::string rewardText = "+{0:short}$";
  float scatter = 90.f;  // reference pixels
  float scatterTime = 0.22f;
  float flightTime = 0.45f;
  float stagger = 0.04f;
  float countTime = 0.4f;
  int countSteps = 8;  // numbers the counter shows on its way up
  float counterPunch = 1.3f;  // the counter's coin as each coin lands
  float counterPunchTime = 0.18f;

  // Kills seen so far (a test's handle on it).
  int Paid() const { return _paid; }

  void OnStart() override;

 private:
  void Track(Enemies::Enemy& enemy);
  void Shown(double amount);
  void Pay(Enemies::Enemy& enemy);
  void Punch();

  double _lastAmount = 0.0;
  int _paid = 0;
  std::vector<engine::TweenHandle> _flights;
  engine::TweenHandle _punch;
  engine::Vec3 _iconScale{1.f};
};

}  // namespace Plugins::Code::UI
