// What an object that takes on a detail's level offers to the dragged detail: its level and
// an upgrade that answers whether the level was taken (the caller then uses the detail up).
#pragma once

namespace Plugins::Code::User::Upgrades {

class IUpgradable {
 public:
  virtual ~IUpgradable() = default;
  virtual int CurrentLevel() const = 0;
  virtual bool Upgrade(int toLevel) = 0;
};

}  // namespace Plugins::Code::User::Upgrades
