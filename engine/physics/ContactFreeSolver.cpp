#include "engine/physics/ContactFreeSolver.h"

namespace engine {
namespace {

// The solver makes a contact row only for points within the manifold's processing threshold;
// a batch without such a point and without joints has nothing to iterate on.
bool AnyContactRow(btPersistentManifold* const* manifolds, int count) {
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& m = *manifolds[i];
    for (int j = 0; j < m.getNumContacts(); ++j)
      if (m.getContactPoint(j).getDistance() <= m.getContactProcessingThreshold()) return true;
  }
  return false;
}

}  // namespace

btScalar ContactFreeSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                       int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                       btDispatcher* dispatcher) {
  if (numConstraints > 0 || AnyContactRow(manifolds, numManifolds))
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, info, debugDrawer, dispatcher);
  // What the full solve does when its constraint pools stay empty: the set-up of the bodies
  // (forces and gyroscopic impulse of the step), no iteration changes anything, and the
  // finish writes the velocities back and empties the pools.
  ++contactFree_;
  m_fixedBodyId = -1;
  m_maxOverrideNumSolverIterations = 0;
  convertBodies(bodies, numBodies, info);
  m_leastSquaresResidual = 0.f;
  solveGroupCacheFriendlyFinish(bodies, numBodies, info);
  return 0.f;
}

}  // namespace engine
