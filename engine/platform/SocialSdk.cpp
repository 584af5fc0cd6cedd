/*
 * Initialises synchronously: the callback runs before Init returns, even when failInit leaves
 * initialized_ unchanged.
 */
#include "engine/platform/SocialSdk.h"

namespace engine {

void SocialSdk::Init(InitCallback onInitComplete, HideCallback onHideGame) {
  ++initCalls_;
  hide_ = std::move(onHideGame);
  if (!failInit) initialized_ = true;
  if (onInitComplete) onInitComplete();
}

}  // namespace engine
