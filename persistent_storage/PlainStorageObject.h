// A storage object that is a plain object owned by its creator, its default record given to
// the constructor. Concrete storage objects derive from it and name their PrefKey.
#pragma once

#include "persistent_storage/IStorageObject.h"
#include "persistent_storage/StorageHooks.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace PersistentStorage {

template <class TData>
class PlainStorageObject : public IStorageObject<TData> {
 public:
  using AfterLoadingHook = typename StorageHooks<TData>::AfterLoading;
  using BeforeSavingHook = typename StorageHooks<TData>::BeforeSaving;

  explicit PlainStorageObject(TData defaultData, AfterLoadingHook afterLoading = {}, BeforeSavingHook beforeSaving = {})
      : _defaultData(std::move(defaultData)) {
    Set(std::move(afterLoading), std::move(beforeSaving));
  }

  TData& Data() override {
    if (!_data) throw std::logic_error(std::string(this->PrefKey()) + ": no record is held before the first load");
    return *_data;
  }
  void SetData(TData data) override { _data = std::move(data); }
  bool HasData() const override { return _data.has_value(); }

  void Set(AfterLoadingHook afterLoading, BeforeSavingHook beforeSaving) {
    _hooks.Set(std::move(afterLoading), std::move(beforeSaving));
  }

  // A value copy is a deep copy here: records hold values only, so Data never shares
  // anything with the defaults.
  void LoadDefaults() override { SetData(_defaultData); }
  void AfterLoading() override {
    if (_hooks.afterLoading) _hooks.afterLoading(Data());
  }
  void BeforeSaving() override {
    if (_hooks.beforeSaving) SetData(_hooks.beforeSaving());
  }

 private:
  std::optional<TData> _data;
  StorageHooks<TData> _hooks;
  TData _defaultData;  // never handed out itself
};

}  // namespace PersistentStorage
