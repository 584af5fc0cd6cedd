// The short scale shake that the weapon and car upgrades play on every part they show.
#pragma once

namespace engine {
class SceneNode;
}

namespace Plugins::Code::User::Upgrades {

class UpgradeConfig;

// Starts the shake on `node` with the settings of `config`. The shake is never killed: it
// runs to its end and leaves the scale where it found it.
void StartUpgradeShake(engine::SceneNode& node, const UpgradeConfig& config);

}  // namespace Plugins::Code::User::Upgrades
