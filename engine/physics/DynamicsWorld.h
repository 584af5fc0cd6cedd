// Bullet's discrete dynamics world without the continuous-collision prediction it makes for
// every body in every step: no body here asks for it (none sets a motion threshold), and
// without a threshold the prediction is computed and thrown away. Should a body ask, the
// world's own prediction runs. Internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine
