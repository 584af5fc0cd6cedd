// What both storage objects share: the record held after a load, the two hooks around
// loading and saving, and the rules that drive them. Each storage object adds where its
// default record comes from (LoadDefaults) and its key.
#pragma once

#include "persistent_storage/IStorageObject.h"
#include "persistent_storage/StorageHooks.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace PersistentStorage {

template <class TData>
class HeldRecord : public IStorageObject<TData> {
 public:
  using AfterLoadingHook = typename StorageHooks<TData>::AfterLoading;
  using BeforeSavingHook = typename StorageHooks<TData>::BeforeSaving;

  TData& Data() override {
    if (!_data) throw std::logic_error(std::string(this->PrefKey()) + ": no record is held before the first load");
    return *_data;
  }
  void SetData(TData data) override { _data = std::move(data); }
  bool HasData() const override { return _data.has_value(); }

  // Each present hook replaces the held one; an absent one keeps it.
  void Set(AfterLoadingHook afterLoading, BeforeSavingHook beforeSaving) {
    _hooks.Set(std::move(afterLoading), std::move(beforeSaving));
  }

  void AfterLoading() override {
    if (_hooks.afterLoading) _hooks.afterLoading(Data());
  }
  void BeforeSaving() override {
    if (_hooks.beforeSaving) SetData(_hooks.beforeSaving());
  }

 private:
  std::optional<TData> _data;
  StorageHooks<TData> _hooks;
};

}  // namespace PersistentStorage
