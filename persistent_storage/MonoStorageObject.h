// A storage object that lives as a component on a scene node, its default record an authored
// field of the component. Concrete ones derive from it and name their PrefKey; hooks are
// given only through Set.
#pragma once

#include "engine/core/Component.h"
#include "persistent_storage/HeldRecord.h"

namespace PersistentStorage {

template <class TData>
class MonoStorageObject : public engine::Component, public HeldRecord<TData> {
 public:
  // Authored: the record a load falls back on.
  TData defaultData{};

  void LoadDefaults() override { this->SetData(defaultData); }

 protected:
  MonoStorageObject() = default;
};

}  // namespace PersistentStorage
