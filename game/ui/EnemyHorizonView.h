// Grows an enemy out of the far end of the road as it drives in from its spawn point, and
// shrinks it back as it drives off there after its death, so that it neither pops up nor
// vanishes in plain sight. A view only: the enemy's scale follows its distance from the
// point it was made at; where it drives and when it goes are the enemy's own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Plugins::Code::UI {

class EnemyHorizonView : public engine::Component {
 public:
  // Authored: the distance from the spawn point over which the enemy grows to its full size.
  float growDistance = 5.f;

  void OnCreate() override;
  void OnUpdate(float deltaTime) override;

 private:
  engine::Vec3 _spawn{0.f};
  engine::Vec3 _scale{1.f};
};

}  // namespace Plugins::Code::UI
