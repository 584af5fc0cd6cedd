// The contract of a storage object: one record type kept under one fixed store key, with a
// default record and two hooks around loading and saving.
#pragma once

#include <string_view>

namespace PersistentStorage {

template <class TData>
class IStorageObject {
 public:
  using DataType = TData;

  virtual ~IStorageObject() = default;

  // The store key under which the record lives.
  virtual std::string_view PrefKey() const = 0;
  // The record currently held. Holding none before the first load, Data() then throws
  // std::logic_error (a programming error, never a game condition).
  virtual TData& Data() = 0;
  virtual void SetData(TData data) = 0;
  virtual bool HasData() const = 0;
  // Replaces Data with a fresh copy of the default record.
  virtual void LoadDefaults() = 0;
  // Hook run after every load.
  virtual void AfterLoading() = 0;
  // Hook run before every save.
  virtual void BeforeSaving() = 0;
};

}  // namespace PersistentStorage
