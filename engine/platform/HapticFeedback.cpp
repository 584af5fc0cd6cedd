/*
 * Counts every pulse, then runs the backend or, without one, logs it.
 */
#include "engine/platform/HapticFeedback.h"

#include "engine/core/Log.h"

namespace engine {

void HapticFeedback::PlayMediumImpact() {
  ++pulses_;
  if (backend_)
    backend_();
  else
    Log::Debug("haptic pulse (medium)");
}

}  // namespace engine
