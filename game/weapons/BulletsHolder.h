// Marks the node under which every bullet in flight is created.
#pragma once

#include "engine/core/Component.h"

namespace Plugins::Code::User::Weapons {

class BulletsHolder : public engine::Component {};

}  // namespace Plugins::Code::User::Weapons
