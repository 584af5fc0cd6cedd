#include "game/road/Road.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneNode.h"
#include "engine/di/InjectionContainer.h"
#include "game/enemies/Enemy.h"
#include "game/player/InputCatcher.h"
#include "game/road/Platform.h"
#include "game/road/RoadConfig.h"
#include "utils/RandomExt.h"

#include <algorithm>

namespace Plugins::Code::Levels {

void Road::Inject(engine::InjectionContainer& c) {
  config = &c.Resolve<Configs::RoadConfig>();
  inputCatcher = c.Resolve<User::InputCatcher>();
  container = &c;
}

void Road::OnCreate() {
  _enemies.emplace();
  OnEnemyOnRoad.Clear();

  const float size = config->PlatformSize();
  const int count = config->PlatformCount();
  // Half a belt behind the origin: the segments start here and extend forward, so the car at
  // the origin stands in the middle of the belt.
  Node().SetPosition(engine::kVecBack * size * static_cast<float>(count) * 0.5f);

  _platforms.clear();
  if (engine::SceneNode* end = endPoint.Get())
    end->SetLocalPosition(engine::kVecBack * size);
  else
    engine::Log::Error("Road '" + Node().Name() + "' has no end point: segments will not be recycled");

  for (int i = 0; i < count; ++i) {
    Platform& platform = Container().Instantiate<Platform>(platformPrefab, &Node());
    platform.Node().SetLocalPosition(engine::kVecForward * size * static_cast<float>(i));
    _platforms.emplace_back(platform);
    if (stretchMax > 1) NextLook(platform);
  }
}

void Road::NextLook(Platform& platform) {
  if (stretchMax <= 1) {
    platform.ChangeView();
    return;
  }
  const std::vector<size_t> allowed = platform.AllowedLooks();
  const bool stillAllowed = _look >= 0 && std::find(allowed.begin(), allowed.end(), static_cast<size_t>(_look)) != allowed.end();
  if (_left > 0 && stillAllowed) {
    --_left;
    platform.Show(static_cast<size_t>(_look));
    return;
  }
  // Another look than the one ending, where progress allows more than one.
  std::vector<size_t> next;
  for (size_t look : allowed)
    if (static_cast<int64_t>(look) != _look) next.push_back(look);
  if (next.empty()) next = allowed;
  const size_t chosen = VantoUtils::RandomExt::ChooseOne(next);
  if (_look >= 0 && static_cast<int64_t>(chosen) != _look)
    platform.ShowTransition(static_cast<size_t>(_look), chosen);
  else
    platform.Show(chosen);
  _look = static_cast<int64_t>(chosen);
  _left = engine::Random::Range(std::max(1, stretchMin), std::max(stretchMin, stretchMax) + 1) - 1;
}

void Road::OnUpdate(float deltaTime) {
  const float size = config->PlatformSize();
  // One segment at most per frame; adding the belt length (rather than placing the segment)
  // keeps the overshoot, so the belt stays seamless.
  if (!_platforms.empty() && endPoint) {
    Platform* head = _platforms.front().Get();
    if (head && head->Node().Position().z <= endPoint->Position().z) {
      engine::Handle<Platform> recycled = _platforms.front();
      _platforms.pop_front();
      head->Node().SetLocalPosition(head->Node().LocalPosition() +
                                    engine::kVecForward * size * static_cast<float>(config->PlatformCount()));
      NextLook(*head);
      _platforms.push_back(recycled);
    }
  }

  const float speed = inputCatcher->Bonus() == 1.f ? config->NonTappedSpeed() : config->TappedSpeed();
  const engine::Vec3 step = engine::kVecBack * speed * deltaTime;
  for (const auto& handle : _platforms)
    if (Platform* platform = handle.Get()) platform->Node().SetLocalPosition(platform->Node().LocalPosition() + step);
}

void Road::AddEnemy(::Plugins::Code::Enemies::Enemy& enemy) {
  if (!_enemies) _enemies.emplace();
  _enemies->emplace_back(enemy);
  OnEnemyOnRoad.Raise(enemy);
  // Listeners added earlier (the spawner's, at spawn) run first, so while they run the dying
  // enemy is still listed, with IsAlive already false.
  enemy.OnDead.Add(this, &Road::RemoveEnemy);
}

void Road::RemoveEnemy(::Plugins::Code::Enemies::Enemy& enemy) {
  if (!_enemies) return;
  auto it = std::find_if(_enemies->begin(), _enemies->end(), [&](const auto& h) { return h.Get() == &enemy; });
  if (it != _enemies->end()) _enemies->erase(it);
}

bool Road::IsAllEnemiesDead() const {
  if (!_enemies) return true;
  return std::none_of(_enemies->begin(), _enemies->end(), [](const auto& h) { return h && h->IsAlive; });
}

}  // namespace Plugins::Code::Levels
