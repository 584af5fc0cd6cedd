// Random choice from a finite sequence (one element, several with replacement, several
// distinct ones) and random chance. Keeps no state: every draw goes to engine::Random.
//
// Sequences are anything iterable: std::vector, std::span, std::array, C arrays, or a lazy
// range such as std::views::filter. Each call enumerates its input at most once: contiguous
// sized input is indexed in place, anything else is first copied, in order, into an array.
#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Plugins::VantoUtils {

class RandomExt {
 public:
  template <class R>
  using Element = std::remove_cvref_t<std::ranges::range_value_t<R>>;

  // One element, or the empty (default-initialised) value when `values` has none; the empty
  // case makes no random draw, any other exactly one.
  template <std::ranges::input_range R>
    requires std::default_initializable<Element<R>>
  static Element<R> ChooseOne(R&& values) {
    return WithArray(std::forward<R>(values), [](std::span<const Element<R>> a) { return Pick(a); });
  }

  // `amount` independent draws; empty input gives `amount` empty values. A negative amount
  // throws std::invalid_argument before the input is read.
  template <std::ranges::input_range R>
    requires std::default_initializable<Element<R>>
  static std::vector<Element<R>> ChooseMany(R&& values, int amount) {
    if (amount < 0) throw std::invalid_argument("ChooseMany: amount must not be negative, got " + std::to_string(amount));
    std::vector<Element<R>> result(static_cast<size_t>(amount));
    WithArray(std::forward<R>(values), [&](std::span<const Element<R>> a) {
      for (auto& slot : result) slot = Pick(a);
      return 0;
    });
    return result;
  }

  // min(length, amount) pairwise distinct elements (by ==), in the order drawn; amount <= 0
  // gives an empty list. Draws by rejection, so with amount >= length the result is a
  // random permutation. Input with fewer distinct elements than that gives all of its
  // distinct elements instead of drawing forever.
  template <std::ranges::input_range R>
    requires std::default_initializable<Element<R>> && std::equality_comparable<Element<R>>
  static std::vector<Element<R>> ChooseManyUnique(R&& values, int amount) {
    std::vector<Element<R>> result;
    if (amount <= 0) return result;
    WithArray(std::forward<R>(values), [&](std::span<const Element<R>> a) {
      const size_t wanted = std::min(a.size(), static_cast<size_t>(amount));
      const size_t k = DistinctCount(a, wanted);
      result.reserve(k);
      while (result.size() < k) {
        Element<R> drawn = Pick(a);
        if (std::find(result.begin(), result.end(), drawn) == result.end()) result.push_back(std::move(drawn));
      }
      return 0;
    });
    return result;
  }

  // One unit draw u in [0, 1]: true when u <= chance. Check(1) is always true, a negative
  // chance never, Check(0) only when u is exactly 0.
  static bool Check(float chance) { return engine::Random::Value() <= chance; }

 private:
  template <class T>
  static T Pick(std::span<const T> a) {
    if (a.empty()) return T{};
    return a[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(a.size())))];
  }

  // Distinct elements of `a`, counting no further than `limit` (inputs are small; only ==
  // is required of T, so this is quadratic).
  template <class T>
  static size_t DistinctCount(std::span<const T> a, size_t limit) {
    size_t count = 0;
    for (auto it = a.begin(); it != a.end() && count < limit; ++it)
      if (std::find(a.begin(), it, *it) == it) ++count;
    return count;
  }

  // Calls `use` with the input as an array: in place when it already is one, else a copy.
  template <class R, class F>
  static auto WithArray(R&& values, F&& use) {
    using T = Element<R>;
    if constexpr (std::ranges::contiguous_range<R> && std::ranges::sized_range<R> &&
                  std::is_same_v<std::remove_cvref_t<std::ranges::range_reference_t<R>>, T>) {
      return use(std::span<const T>(std::ranges::data(values), std::ranges::size(values)));
    } else {
      std::vector<T> copy;
      if constexpr (std::ranges::sized_range<R>) copy.reserve(std::ranges::size(values));
      for (auto&& v : values) copy.push_back(v);
      return use(std::span<const T>(copy));
    }
  }
};

}  // namespace Plugins::VantoUtils
