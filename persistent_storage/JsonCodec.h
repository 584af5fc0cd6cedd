// Writing and reading the JSON text of records, driven by their member tables (Members.h).
//
// Text rules: members in declaration order, named as declared; integers as integers;
// floats in the shortest form that reads back to the same float (".0" added when needed),
// doubles likewise in their shortest double form, and non-finite ones as "NaN", "Infinity", "-Infinity"; bools; lists as arrays; empty optionals
// as null; Vec3 / Vec3i as {"x","y","z"}; enums by name where names are known, else as numbers.
// Reading matches a member by its exact name first, then ignoring letter case; missing
// members keep the value the type's parameterless constructor gives; unknown members are
// ignored (or refused, for authored assets). A value of the wrong type fails the whole read.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayerMask.h"
#include "engine/tween/Ease.h"
#include "persistent_storage/Json.h"
#include "persistent_storage/Members.h"

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace PersistentStorage {

struct ReadOptions {
  bool rejectUnknownMembers = false;  // authored assets: a misspelt member is an error
  // Stored records: a member that does not read keeps the value the type gives it and the
  // read goes on; a list element that does not read whole is left out. Each is noted in
  // ReadContext::failures.
  bool lenient = false;
};

// Where a read is, for error messages ("Details[3].GridPosition.x").
class ReadContext {
 public:
  explicit ReadContext(ReadOptions readOptions = {}) : options(readOptions) {}

  void PushMember(std::string_view name) { path_.push_back({name, 0, false}); }
  void PushIndex(size_t index) { path_.push_back({{}, index, true}); }
  void Pop() { path_.pop_back(); }
  size_t Depth() const { return path_.size(); }

  // After a lenient read gave up on a part: notes the failure and goes back to `depth`.
  void Recover(size_t depth) {
    failures.push_back({member, error});
    error.clear();
    member.clear();
    path_.resize(depth);
  }

  struct Failure {
    std::string member;  // path of the part that did not read ("Details[3]", "Money")
    std::string error;
  };

  // Records the first failure with the path it happened at; always returns false.
  bool Fail(std::string_view message);
  bool WrongType(std::string_view expected, const Json& found);
  std::string Path() const;

  ReadOptions options;
  std::string error;   // empty while the read succeeds
  std::string member;  // path of the failure ("" when at the top)
  std::vector<Failure> failures;  // what a lenient read left at its default

 private:
  struct Part {
    std::string_view name;
    size_t index;
    bool isIndex;
  };
  std::vector<Part> path_;
};

// Names of an enum's values for its text form; specialise with Name(E) and FromName(text).
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e, std::string_view text) {
  { EnumNames<E>::Name(e) } -> std::convertible_to<std::string_view>;
  { EnumNames<E>::FromName(text) } -> std::same_as<std::optional<E>>;
};

template <>
struct EnumNames<engine::EaseKind> {
  static std::string_view Name(engine::EaseKind e) { return engine::EaseName(e); }
  static std::optional<engine::EaseKind> FromName(std::string_view text) { return engine::EaseFromName(text); }
};

template <>
struct RecordMembers<engine::Vec3> {
  static constexpr auto Get() {
    return MemberList(Member("x", &engine::Vec3::x), Member("y", &engine::Vec3::y), Member("z", &engine::Vec3::z));
  }
};

template <>
struct RecordMembers<engine::Vec3i> {
  static constexpr auto Get() {
    return MemberList(Member("x", &engine::Vec3i::x), Member("y", &engine::Vec3i::y), Member("z", &engine::Vec3i::z));
  }
};

template <class T>
struct Codec;

template <class T>
concept Codable = requires(std::string& out, const T& value, const Json& json, T& target, ReadContext& context) {
  Codec<T>::Write(out, value);
  { Codec<T>::Read(json, target, context) } -> std::same_as<bool>;
};

template <>
struct Codec<bool> {
  static void Write(std::string& out, bool value) { out += value ? "true" : "false"; }
  static bool Read(const Json& json, bool& target, ReadContext& context) {
    if (!json.is_boolean()) return context.WrongType("true or false", json);
    target = json.get<bool>();
    return true;
  }
};

template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>)
struct Codec<T> {
  static void Write(std::string& out, T value) {
    if constexpr (std::is_signed_v<T>)
      AppendJsonInteger(out, value);
    else
      AppendJsonUnsigned(out, value);
  }
  static bool Read(const Json& json, T& target, ReadContext& context) {
    if (json.is_number_unsigned()) {
      const auto v = json.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return context.Fail("integer out of range");
      target = static_cast<T>(v);
      return true;
    }
    if (json.is_number_integer()) {
      const auto v = json.get<int64_t>();
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return context.Fail("integer out of range");
      target = static_cast<T>(v);
      return true;
    }
    // 12.0 is the integer 12: other writers print every number with a point.
    if (json.is_number_float()) {
      const double v = json.get<double>();
      if (!std::isfinite(v) || v != std::trunc(v)) return context.WrongType("an integer", json);
      if (v < static_cast<double>(std::numeric_limits<T>::min()) ||
          v > static_cast<double>(std::numeric_limits<T>::max()))
        return context.Fail("integer out of range");
      target = static_cast<T>(v);
      return true;
    }
    return context.WrongType("an integer", json);
  }
};

namespace detail {

// A number member read as F (float or double): integers convert, the strings "NaN",
// "Infinity" and "-Infinity" are the non-finite values; a number beyond F's range fails
// (it would read as an infinity nobody wrote).
template <class F>
bool ReadFloating(const Json& json, F& target, ReadContext& context) {
  if (json.is_number_float()) {
    const double v = json.get<double>();
    if (!std::isfinite(v)) return context.Fail("number out of range");
    if constexpr (std::same_as<F, float>) {
      // Half a float step past the largest float rounds to infinity; anything below it rounds
      // to a float (3.4028235e+38 is the largest one's text).
      constexpr double kFloatLimit = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
      if (std::fabs(v) >= kFloatLimit) return context.Fail("number out of range");
    }
    target = static_cast<F>(v);
  } else if (json.is_number_unsigned()) {
    target = static_cast<F>(json.get<uint64_t>());
  } else if (json.is_number_integer()) {
    target = static_cast<F>(json.get<int64_t>());
  } else if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text == "NaN") target = std::numeric_limits<F>::quiet_NaN();
    else if (text == "Infinity") target = std::numeric_limits<F>::infinity();
    else if (text == "-Infinity") target = -std::numeric_limits<F>::infinity();
    else return context.WrongType("a number", json);
  } else {
    return context.WrongType("a number", json);
  }
  return true;
}

}  // namespace detail

template <>
struct Codec<float> {
  static void Write(std::string& out, float value) { AppendJsonFloat(out, value); }
  static bool Read(const Json& json, float& target, ReadContext& context) {
    return detail::ReadFloating(json, target, context);
  }
};

// Doubles (money) in their shortest double form: 1e12 + 1 writes and reads back as itself.
template <>
struct Codec<double> {
  static void Write(std::string& out, double value) { AppendJsonDouble(out, value); }
  static bool Read(const Json& json, double& target, ReadContext& context) {
    return detail::ReadFloating(json, target, context);
  }
};

template <>
struct Codec<std::string> {
  static void Write(std::string& out, const std::string& value) { AppendJsonString(out, value); }
  static bool Read(const Json& json, std::string& target, ReadContext& context) {
    if (!json.is_string()) return context.WrongType("a string", json);
    target = json.get_ref<const std::string&>();
    return true;
  }
};

template <class E>
  requires std::is_enum_v<E>
struct Codec<E> {
  using Underlying = std::underlying_type_t<E>;
  static void Write(std::string& out, E value) {
    if constexpr (NamedEnum<E>)
      AppendJsonString(out, EnumNames<E>::Name(value));
    else
      Codec<Underlying>::Write(out, static_cast<Underlying>(value));
  }
  static bool Read(const Json& json, E& target, ReadContext& context) {
    if constexpr (NamedEnum<E>) {
      if (!json.is_string()) return context.WrongType("a name", json);
      const auto& text = json.get_ref<const std::string&>();
      if (auto value = EnumNames<E>::FromName(text)) {
        target = *value;
        return true;
      }
      return context.Fail("unknown name \"" + text.substr(0, 64) + "\"");
    } else {
      Underlying raw{};
      if (!Codec<Underlying>::Read(json, raw, context)) return false;
      target = static_cast<E>(raw);
      return true;
    }
  }
};

template <>
struct Codec<engine::PhysicsLayerMask> {
  static void Write(std::string& out, engine::PhysicsLayerMask value) { AppendJsonUnsigned(out, value.bits); }
  static bool Read(const Json& json, engine::PhysicsLayerMask& target, ReadContext& context) {
    return Codec<uint32_t>::Read(json, target.bits, context);
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static void Write(std::string& out, const std::optional<T>& value) {
    if (value)
      Codec<T>::Write(out, *value);
    else
      out += "null";
  }
  static bool Read(const Json& json, std::optional<T>& target, ReadContext& context) {
    if (json.is_null()) {
      target.reset();
      return true;
    }
    T value{};
    if (!Codec<T>::Read(json, value, context)) return false;
    target = std::move(value);
    return true;
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Write(std::string& out, const std::vector<T>& value) {
    out += '[';
    for (size_t i = 0; i < value.size(); ++i) {
      if (i) out += ',';
      if constexpr (std::is_same_v<T, bool>)
        Codec<bool>::Write(out, static_cast<bool>(value[i]));
      else
        Codec<T>::Write(out, value[i]);
    }
    out += ']';
  }
  static bool Read(const Json& json, std::vector<T>& target, ReadContext& context) {
    if (!json.is_array()) return context.WrongType("a list", json);
    std::vector<T> values;
    values.reserve(json.size());
    size_t index = 0;
    const bool lenient = context.options.lenient;
    for (const Json& element : json) {
      const size_t depth = context.Depth();
      context.PushIndex(index++);
      T value{};
      // An element is one thing: part of it would be another element (a detail in the wrong
      // cell), so it reads whole or is left out.
      context.options.lenient = false;
      const bool read = Codec<T>::Read(element, value, context);
      context.options.lenient = lenient;
      if (!read) {
        if (!lenient) return false;
        context.Recover(depth);
        continue;
      }
      context.Pop();
      values.push_back(std::move(value));
    }
    target = std::move(values);
    return true;
  }
};

// Range checks of authored members (ReadOptions::checkRanges). Numbers are checked as they
// are; vectors, lists and optionals check each component or element they hold.
template <class T>
struct RangeCheck;

template <class T>
concept RangeCheckable = requires(const T& value, const ValueRange& range, ReadContext& context) {
  { RangeCheck<T>::Check(value, range, context) } -> std::same_as<bool>;
};

template <class T>
  requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
struct RangeCheck<T> {
  static bool Check(T value, const ValueRange& range, ReadContext& context) {
    if (range.Contains(static_cast<double>(value))) return true;
    if constexpr (std::same_as<T, float>)
      return context.Fail(OutsideRangeText(RangeNumberText(value), range));
    else
      return context.Fail(OutsideRangeText(RangeNumberText(static_cast<double>(value)), range));
  }
};

template <class V>
  requires(std::same_as<V, engine::Vec3> || std::same_as<V, engine::Vec3i>)
struct RangeCheck<V> {
  static bool Check(const V& value, const ValueRange& range, ReadContext& context) {
    static constexpr std::string_view kAxes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
      context.PushMember(kAxes[axis]);
      if (!RangeCheck<typename V::value_type>::Check(value[axis], range, context)) return false;
      context.Pop();
    }
    return true;
  }
};

template <>
struct RangeCheck<engine::PhysicsLayerMask> {
  static bool Check(engine::PhysicsLayerMask value, const ValueRange& range, ReadContext& context) {
    return RangeCheck<uint32_t>::Check(value.bits, range, context);
  }
};

template <RangeCheckable T>
struct RangeCheck<std::vector<T>> {
  static bool Check(const std::vector<T>& value, const ValueRange& range, ReadContext& context) {
    for (size_t i = 0; i < value.size(); ++i) {
      context.PushIndex(i);
      if (!RangeCheck<T>::Check(value[i], range, context)) return false;
      context.Pop();
    }
    return true;
  }
};

template <RangeCheckable T>
struct RangeCheck<std::optional<T>> {
  static bool Check(const std::optional<T>& value, const ValueRange& range, ReadContext& context) {
    return !value || RangeCheck<T>::Check(*value, range, context);
  }
};

// True when every member of T (and of the records nested in it) that holds numbers has a
// range: configuration records must say what each authored number may be.
template <class T>
constexpr bool EveryNumberHasARange();

namespace detail {

template <class V>
constexpr bool MemberValueRanged(bool hasRange) {
  if constexpr (RangeCheckable<V>) return hasRange;
  else if constexpr (Record<V>) return EveryNumberHasARange<V>();
  else if constexpr (requires { typename V::value_type; } && !std::same_as<V, std::string>) {
    if constexpr (Record<typename V::value_type>) return EveryNumberHasARange<typename V::value_type>();
    else return true;
  } else return true;  // bools, names, enums read by name
}

}  // namespace detail

template <class T>
constexpr bool EveryNumberHasARange() {
  return std::apply(
      [](const auto&... member) {
        return (detail::MemberValueRanged<typename std::decay_t<decltype(member)>::ValueType>(member.range.has_value()) &&
                ...);
      },
      RecordMembers<T>::Get());
}

// Checks every ranged number of `value` (and of the records and lists of records in it)
// against its member's range; on the first one outside, fails `context` at its path.
template <Record T>
bool CheckRanges(const T& value, ReadContext& context);

namespace detail {

template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

template <class M, class T>
bool CheckMemberRange(const M& member, const T& owner, ReadContext& context) {
  using V = typename M::ValueType;
  const V& value = owner.*member.pointer;
  context.PushMember(member.name);
  bool ok = true;
  if constexpr (RangeCheckable<V>) {
    if (member.range) ok = RangeCheck<V>::Check(value, *member.range, context);
  } else if constexpr (Record<V>) {
    ok = CheckRanges(value, context);
  } else if constexpr (IsOptional<V>::value) {
    if constexpr (Record<typename V::value_type>) ok = !value || CheckRanges(*value, context);
  } else if constexpr (requires { typename V::value_type; } && !std::same_as<V, std::string>) {
    if constexpr (Record<typename V::value_type>) {
      for (size_t i = 0; ok && i < value.size(); ++i) {
        context.PushIndex(i);
        ok = CheckRanges(value[i], context);
        if (ok) context.Pop();
      }
    }
  }
  if (ok) context.Pop();
  return ok;
}

}  // namespace detail

template <Record T>
bool CheckRanges(const T& value, ReadContext& context) {
  return std::apply([&](const auto&... member) { return (detail::CheckMemberRange(member, value, context) && ...); },
                    RecordMembers<T>::Get());
}

namespace detail {

// The member of `object` that matches `name`: exact name first (trying the member's usual
// place first), then ignoring letter case.
const Json* FindMember(const Json::object_t& object, std::string_view name, size_t usualIndex);
// Fails on the first member of `object` that matches none of `names`.
bool RejectUnknown(const Json::object_t& object, const std::string_view* names, size_t count, ReadContext& context);

}  // namespace detail

template <Record T>
struct Codec<T> {
  static void Write(std::string& out, const T& value) {
    const auto& keys = Keys();
    size_t index = 0;
    std::apply([&](const auto&... member) { (WriteMember(out, value, member, keys[index++]), ...); },
               RecordMembers<T>::Get());
    out += '}';
  }

  static bool Read(const Json& json, T& target, ReadContext& context) {
    if (!json.is_object()) return context.WrongType("an object", json);
    const auto& object = json.get_ref<const Json::object_t&>();
    constexpr auto members = RecordMembers<T>::Get();
    bool ok = true;
    size_t index = 0;
    std::apply([&](const auto&... member) { ((ok = ok && ReadMember(object, target, member, index++, context)), ...); },
               members);
    if (ok && context.options.rejectUnknownMembers) {
      const auto names = std::apply([](const auto&... m) { return std::array<std::string_view, sizeof...(m)>{m.name...}; },
                                    members);
      ok = detail::RejectUnknown(object, names.data(), names.size(), context);
    }
    return ok;
  }

  static constexpr size_t kMemberCount = std::tuple_size_v<decltype(RecordMembers<T>::Get())>;

  // The text before each member's value ("{\"Name\":" for the first, ",\"Name\":" after),
  // built once: saving is on the hot path.
  static const std::array<std::string, kMemberCount>& Keys() {
    static_assert(kMemberCount > 0, "a record lists at least one member");
    static const std::array<std::string, kMemberCount> keys = [] {
      std::array<std::string, kMemberCount> built;
      size_t index = 0;
      std::apply([&](const auto&... member) { ((built[index] = std::string(index == 0 ? "{\"" : ",\"") +
                                                               std::string(member.name) + "\":",
                                                ++index), ...); },
                 RecordMembers<T>::Get());
      return built;
    }();
    return keys;
  }

 private:
  template <class M>
  static void WriteMember(std::string& out, const T& value, const M& member, const std::string& key) {
    out += key;
    Codec<typename M::ValueType>::Write(out, value.*member.pointer);
  }

  template <class M>
  static bool ReadMember(const Json::object_t& object, T& target, const M& member, size_t index, ReadContext& context) {
    const Json* json = detail::FindMember(object, member.name, index);
    if (!json) return true;  // keeps the constructor's value
    const size_t depth = context.Depth();
    context.PushMember(member.name);
    typename M::ValueType value{};
    if (!Codec<typename M::ValueType>::Read(*json, value, context)) {
      if (!context.options.lenient) return false;
      context.Recover(depth);  // keeps the constructor's value
      return true;
    }
    context.Pop();
    target.*member.pointer = std::move(value);
    return true;
  }
};

// The compact JSON text of `value`.
template <Codable T>
void AppendJson(std::string& out, const T& value) {
  Codec<T>::Write(out, value);
}

template <Codable T>
std::string ToJson(const T& value) {
  std::string out;
  Codec<T>::Write(out, value);
  return out;
}

// Reads a T from parsed JSON; on failure returns nothing and `context.error` says why.
template <Codable T>
std::optional<T> FromJsonValue(const Json& json, ReadContext& context) {
  T value{};
  if (!Codec<T>::Read(json, value, context)) return std::nullopt;
  return value;
}

// Reads a T from text; on failure returns nothing and `error` says why (never throws).
template <Codable T>
std::optional<T> FromJson(std::string_view text, std::string& error, ReadOptions options = {}) {
  std::optional<Json> json = ParseJson(text, error);
  if (!json) return std::nullopt;
  ReadContext context(options);
  std::optional<T> value = FromJsonValue<T>(*json, context);
  if (!value) error = context.error;
  return value;
}

}  // namespace PersistentStorage
