#include "engine/physics/DynamicsWorld.h"

namespace engine {

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  const bool continuous = getDispatchInfo().m_useContinuous;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (continuous && m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.f) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  // What the full pass leaves behind when no body sweeps: last step's predictive contacts
  // gone and every body's hit fraction back at 1.
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.f);
}

}  // namespace engine
