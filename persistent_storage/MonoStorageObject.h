// A storage object that lives as a component on a scene node, its default record an authored
// field of the component. Concrete ones derive from it and name their PrefKey.
#pragma once

#include "engine/core/Component.h"
#include "persistent_storage/IStorageObject.h"
#include "persistent_storage/StorageHooks.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace PersistentStorage {

template <class TData>
class MonoStorageObject : public engine::Component, public IStorageObject<TData> {
 public:
  using AfterLoadingHook = typename StorageHooks<TData>::AfterLoading;
  using BeforeSavingHook = typename StorageHooks<TData>::BeforeSaving;

  // Authored: the record a load falls back on.
  TData defaultData{};

  TData& Data() override {
    if (!_data) throw std::logic_error(std::string(this->PrefKey()) + ": no record is held before the first load");
    return *_data;
  }
  void SetData(TData data) override { _data = std::move(data); }
  bool HasData() const override { return _data.has_value(); }

  // The only way to give hooks: each present one replaces the held one.
  void Set(AfterLoadingHook afterLoading, BeforeSavingHook beforeSaving) {
    _hooks.Set(std::move(afterLoading), std::move(beforeSaving));
  }

  void LoadDefaults() override { SetData(defaultData); }
  void AfterLoading() override {
    if (_hooks.afterLoading) _hooks.afterLoading(Data());
  }
  void BeforeSaving() override {
    if (_hooks.beforeSaving) SetData(_hooks.beforeSaving());
  }

 protected:
  MonoStorageObject() = default;

 private:
  std::optional<TData> _data;
  StorageHooks<TData> _hooks;
};

}  // namespace PersistentStorage
