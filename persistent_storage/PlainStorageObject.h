// A storage object that is a plain object owned by its creator, its default record given to
// the constructor. Concrete storage objects derive from it and name their PrefKey.
#pragma once

#include "persistent_storage/HeldRecord.h"

#include <utility>

namespace PersistentStorage {

template <class TData>
class PlainStorageObject : public HeldRecord<TData> {
 public:
  using typename HeldRecord<TData>::AfterLoadingHook;
  using typename HeldRecord<TData>::BeforeSavingHook;

  explicit PlainStorageObject(TData defaultData, AfterLoadingHook afterLoading = {}, BeforeSavingHook beforeSaving = {})
      : _defaultData(std::move(defaultData)) {
    this->Set(std::move(afterLoading), std::move(beforeSaving));
  }

  // A value copy is a deep copy here: records hold values only, so Data never shares
  // anything with the defaults.
  void LoadDefaults() override { this->SetData(_defaultData); }

 private:
  TData _defaultData;  // never handed out itself
};

}  // namespace PersistentStorage
