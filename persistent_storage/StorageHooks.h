// The two optional hooks of a storage object and the rule for replacing them.
#pragma once

#include <functional>
#include <utility>

namespace PersistentStorage {

template <class TData>
struct StorageHooks {
  using AfterLoading = std::function<void(TData&)>;  // sees (and may change) the loaded record
  using BeforeSaving = std::function<TData()>;       // supplies the record to be saved

  AfterLoading afterLoading;
  BeforeSaving beforeSaving;

  // Each hook given replaces the one held; an absent one keeps it (a hook is never removed).
  void Set(AfterLoading newAfterLoading, BeforeSaving newBeforeSaving) {
    if (newAfterLoading) afterLoading = std::move(newAfterLoading);
    if (newBeforeSaving) beforeSaving = std::move(newBeforeSaving);
  }
};

}  // namespace PersistentStorage
