// Bullet's sequential impulse solver, minus its iterations for batches that hold no contact:
// flying parts spend most of their life in the air, where solving means only adding the
// step's forces and gyroscopic impulse to the velocities. That part still runs through the
// solver's own code, so the velocities come out bit for bit as the full solve gives them.
// Internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactFreeSolver final : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

  // Batches that took the short way since construction (for tests and benchmarks).
  unsigned long long ContactFreeBatches() const { return contactFree_; }

 private:
  unsigned long long contactFree_ = 0;
};

}  // namespace engine
