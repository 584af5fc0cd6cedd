// Writes a record's JSON text again and again, as Codec<T>::Write does, keeping the text of
// each of its lists with the values it was written from.
//
// A record saved on every hit holds lists (a board, a box) that change only now and then:
// while a list holds the same values as when its text was made, the kept text is used again
// (comparing the values costs a small part of writing them). Only lists whose equal values
// always give the same text are kept: lists of integers, strings, enums, bools and records
// of those. A list with a float in it is written every time (0.0 and -0.0 are equal but are
// written differently).
#pragma once

#include "persistent_storage/JsonCodec.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace PersistentStorage {

namespace detail {

template <class V>
struct SameValueSameText : std::bool_constant<std::integral<V> || std::is_enum_v<V> || std::same_as<V, std::string>> {};

template <class V>
struct SameValueSameText<std::optional<V>> : SameValueSameText<V> {};

template <class V>
struct SameValueSameText<std::vector<V>> : SameValueSameText<V> {};

template <class V>
  requires(Record<V> && !std::is_arithmetic_v<V>)
struct SameValueSameText<V> {
  static constexpr bool value = std::apply(
      [](const auto&... member) {
        return (SameValueSameText<typename std::decay_t<decltype(member)>::ValueType>::value && ...);
      },
      RecordMembers<V>::Get());
};

template <class V>
struct IsList : std::false_type {};
template <class V>
struct IsList<std::vector<V>> : std::true_type {};
template <class V>
struct IsList<std::optional<std::vector<V>>> : std::true_type {};

template <class V>
concept KeptAsText = IsList<V>::value && SameValueSameText<V>::value && std::equality_comparable<V>;

// What is kept of one member: nothing, or a list's values and its text.
template <class V>
struct KeptMember {};

template <KeptAsText V>
struct KeptMember<V> {
  std::optional<V> value;  // none until the first write
  std::string text;
};

}  // namespace detail

template <Record T>
class RecordText {
 public:
  // Appends the text of `value` to `out`: the same text Codec<T>::Write appends.
  void Write(std::string& out, const T& value) {
    const auto& keys = Codec<T>::Keys();
    [&]<size_t... I>(std::index_sequence<I...>) {
      (WriteMember<I>(out, value, keys[I]), ...);
    }(std::make_index_sequence<Codec<T>::kMemberCount>{});
    out += '}';
  }

  std::string Text(const T& value) {
    std::string out;
    Write(out, value);
    return out;
  }

 private:
  static constexpr auto kMembers = RecordMembers<T>::Get();

  template <size_t... I>
  static auto MakeKept(std::index_sequence<I...>)
      -> std::tuple<detail::KeptMember<typename std::tuple_element_t<I, decltype(kMembers)>::ValueType>...>;
  using Kept = decltype(MakeKept(std::make_index_sequence<Codec<T>::kMemberCount>{}));

  template <size_t I>
  void WriteMember(std::string& out, const T& value, const std::string& key) {
    constexpr auto member = std::get<I>(kMembers);
    using V = typename std::decay_t<decltype(member)>::ValueType;
    out += key;
    const V& current = value.*member.pointer;
    if constexpr (detail::KeptAsText<V>) {
      auto& kept = std::get<I>(kept_);
      if (!kept.value || !(*kept.value == current)) {
        kept.text.clear();
        Codec<V>::Write(kept.text, current);
        kept.value = current;
      }
      out += kept.text;
    } else {
      Codec<V>::Write(out, current);
    }
  }

  Kept kept_;
};

}  // namespace PersistentStorage
