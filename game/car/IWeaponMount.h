// What the car asks of the mount that shows its weapon (the weapon upgrade, which the car
// finds below it): the weapon that fires now and what one of its hits pays. The car answers
// the enemies with it, so they need not know the weapons that shoot them.
#pragma once

namespace Plugins::Code::User {

namespace Weapons {
class Weapon;
}

class IWeaponMount {
 public:
  virtual ~IWeaponMount() = default;
  // The weapon that fires now, or null.
  virtual Weapons::Weapon* CurrentWeapon() const = 0;
  // The money per hit of that weapon; 0 without one.
  virtual float CurrentMoneyPerHit() const = 0;
};

}  // namespace Plugins::Code::User
