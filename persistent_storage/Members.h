// The declarative member table of a record type: one list of (name, pointer to member), in
// declaration order, that serves both writing and reading its JSON text.
//
// A record type lists its members in a static member function:
//
//   struct SlotData {
//     engine::Vec3i GridPosition{};
//     std::optional<int32_t> DetailLevel;
//     static constexpr auto Members() {
//       using PersistentStorage::Member;
//       return PersistentStorage::MemberList(Member("GridPosition", &SlotData::GridPosition),
//                                            Member("DetailLevel", &SlotData::DetailLevel));
//     }
//   };
//
// Members of configuration records also carry the range their authored values must keep:
// Member("platformCount", &Values::platformCount).Within(1, 1000).
//
// Being a member function, the list may name private fields. Types that cannot carry the
// function (library types such as vectors) specialise RecordMembers instead.
#pragma once

#include "persistent_storage/ValueRange.h"

#include <optional>
#include <string_view>
#include <tuple>

namespace PersistentStorage {

template <class Owner, class Value>
struct Member {
  using OwnerType = Owner;
  using ValueType = Value;
  constexpr Member(std::string_view memberName, Value Owner::*memberPointer) : name(memberName), pointer(memberPointer) {}
  // The same member, with the values an authored asset may give it (both ends included).
  constexpr Member Within(double min, double max) const {
    Member ranged = *this;
    ranged.range = ValueRange{min, max};
    return ranged;
  }
  std::string_view name;
  Value Owner::*pointer;
  std::optional<ValueRange> range;  // checked when configuration assets are read
};

template <class... M>
constexpr auto MemberList(M... members) {
  return std::tuple<M...>(members...);
}

// Where the member list of T comes from; specialise for types without a Members() function.
template <class T>
struct RecordMembers {};

template <class T>
  requires requires { T::Members(); }
struct RecordMembers<T> {
  static constexpr auto Get() { return T::Members(); }
};

template <class T>
concept Record = requires { RecordMembers<T>::Get(); };

}  // namespace PersistentStorage
