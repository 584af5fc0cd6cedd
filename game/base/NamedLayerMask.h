// A set of the game's physics layers as a configuration asset authors it: a list of layer
// names (["Car", "Weapon", "DetailBox"]) rather than the bits of the mask, which nobody can
// read or keep in step with the layer table by hand.
#pragma once

#include "engine/physics/PhysicsLayerMask.h"
#include "game/base/PhysicsLayers.h"
#include "persistent_storage/JsonCodec.h"

#include <initializer_list>
#include <string>

namespace Plugins::Code::PhysicsLayers {

struct NamedLayerMask {
  engine::PhysicsLayerMask mask;

  static constexpr NamedLayerMask Of(std::initializer_list<int> layers) {
    return NamedLayerMask{engine::PhysicsLayerMask::Of(layers)};
  }
  // How many of the game's layers it holds.
  constexpr int Count() const {
    int n = 0;
    for (int layer = 0; layer < kCount; ++layer) n += mask.Contains(layer) ? 1 : 0;
    return n;
  }
  friend constexpr bool operator==(const NamedLayerMask&, const NamedLayerMask&) = default;
};

}  // namespace Plugins::Code::PhysicsLayers

namespace PersistentStorage {

// Written as the names of its layers in layer order; read from a list of names, each one of
// the layer table's (a number or a misspelt name is an error naming the member).
template <>
struct Codec<Plugins::Code::PhysicsLayers::NamedLayerMask> {
  static void Write(std::string& out, const Plugins::Code::PhysicsLayers::NamedLayerMask& value) {
    namespace L = Plugins::Code::PhysicsLayers;
    out += '[';
    bool first = true;
    for (int layer = 0; layer < L::kCount; ++layer) {
      if (!value.mask.Contains(layer)) continue;
      if (!first) out += ',';
      first = false;
      AppendJsonString(out, L::kNames[layer]);
    }
    out += ']';
  }
  static bool Read(const Json& json, Plugins::Code::PhysicsLayers::NamedLayerMask& target, ReadContext& context) {
    namespace L = Plugins::Code::PhysicsLayers;
    if (!json.is_array()) return context.WrongType("a list of layer names", json);
    L::NamedLayerMask read;
    size_t index = 0;
    for (const Json& element : json) {
      context.PushIndex(index++);
      if (!element.is_string()) return context.WrongType("a layer name", element);
      const auto& name = element.get_ref<const std::string&>();
      const std::optional<int> layer = L::FromName(name);
      if (!layer) {
        std::string known;
        for (std::string_view n : L::kNames) known += (known.empty() ? "" : ", ") + std::string(n);
        return context.Fail("unknown layer \"" + name.substr(0, 64) + "\" (the layers: " + known + ")");
      }
      read.mask.bits |= 1u << *layer;
      context.Pop();
    }
    target = read;
    return true;
  }
};

// The range of a mask is how many layers it may hold: a mask of no layer makes its ray cast
// hit nothing (a drag that never starts, a drop that never lands).
template <>
struct RangeCheck<Plugins::Code::PhysicsLayers::NamedLayerMask> {
  static bool Check(const Plugins::Code::PhysicsLayers::NamedLayerMask& value, const ValueRange& range,
                    ReadContext& context) {
    const int count = value.Count();
    if (range.Contains(count)) return true;
    return context.Fail("lists " + std::to_string(count) + " layers: " +
                        OutsideRangeText(RangeNumberText(static_cast<double>(count)), range));
  }
};

}  // namespace PersistentStorage
