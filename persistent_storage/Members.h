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
// Being a member function, the list may name private fields. Types that cannot carry the
// function (library types such as vectors) specialise RecordMembers instead.
#pragma once

#include <string_view>
#include <tuple>

namespace PersistentStorage {

template <class Owner, class Value>
struct Member {
  using OwnerType = Owner;
  using ValueType = Value;
  constexpr Member(std::string_view memberName, Value Owner::*memberPointer) : name(memberName), pointer(memberPointer) {}
  std::string_view name;
  Value Owner::*pointer;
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
