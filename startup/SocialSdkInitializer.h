// Starts the social-platform SDK when the game scene is created, and stops the game's clock
// while the SDK covers the game with its own screens.
#pragma once

#include "engine/core/Component.h"

namespace Code {

class SocialSdkInitializer : public engine::Component {
 public:
  void OnCreate() override;

  // Called by the SDK when its initialisation has ended, successfully or not.
  void InitCallback();
  // Called by the SDK when it hides the game (false) and shows it again (true).
  void OnHideGame(bool isGameShown);
};

}  // namespace Code
