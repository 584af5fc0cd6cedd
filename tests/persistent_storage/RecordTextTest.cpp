/*
 * Checks that a RecordText writer reused across changes to a record gives the same text as ToJson
 * writing that record from scratch. The compile-time checks settle which member types may have
 * their text kept between writes. One test then takes a single writer through a chain of edits,
 * and the other covers a float list, where comparing values would miss a change in the text.
 */
#include "persistent_storage/RecordText.h"

#include "tests/persistent_storage/SampleRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace PersistentStorage::testing {
namespace {

static_assert(detail::KeptAsText<std::vector<int32_t>>);
static_assert(detail::KeptAsText<std::optional<std::vector<Inner>>>);
static_assert(detail::KeptAsText<std::vector<engine::Vec3i>>);
// Equal floats may be written differently (0 and -0): never kept.
static_assert(!detail::KeptAsText<std::vector<float>>);
static_assert(!detail::KeptAsText<std::vector<engine::Vec3>>);
static_assert(!detail::KeptAsText<int32_t>);

struct WithFloats {
  std::vector<float> Values;
  std::vector<int32_t> Counts;
  static constexpr auto Members() {
    return MemberList(Member("Values", &WithFloats::Values), Member("Counts", &WithFloats::Counts));
  }
};

// One writer through a run of changes: after each, its text is the text written from scratch.
TEST(RecordTextTest, EveryTextEqualsTheWholeRecordWrittenAfresh) {
  Sample sample;
  RecordText<Sample> writer;
  // The edits share one sample and run in order, each building on the last: List goes {1,2,3},
  // {1,9,3}, {1,9}. The edits inside Items dereference it, so they must stay after the step that
  // fills it and before the one that resets it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"first", [] {}},
      {"same again", [] {}},
      {"a number beside the lists", [&] { sample.Level = 3; }},
      {"a list grows", [&] { sample.List = {1, 2, 3}; }},
      {"a list element changes in place", [&] { sample.List[1] = 9; }},
      {"a list shrinks", [&] { sample.List.pop_back(); }},
      {"an absent list appears", [&] { sample.Items = std::vector<Inner>{Inner{1, 2}, Inner{3, std::nullopt}}; }},
      {"a record in a list changes", [&] { (*sample.Items)[1].Maybe = 4; }},
      {"back to the earlier value", [&] { (*sample.Items)[1].Maybe.reset(); }},
      {"a list emptied", [&] { sample.Items->clear(); }},
      {"a list gone", [&] { sample.Items.reset(); }},
      {"a float", [&] { sample.Money = -0.f; }},
  };
  for (const auto& [what, change] : changes) {
    change();
    // Text already in the string must survive, as Write appends to it.
    std::string text = "prefix";
    writer.Write(text, sample);
    EXPECT_EQ(text, "prefix" + ToJson(sample)) << what;
  }
}

TEST(RecordTextTest, AListOfFloatsIsWrittenEveryTime) {
  WithFloats record{{0.f, 1.5f}, {1}};
  RecordText<WithFloats> writer;
  EXPECT_EQ(writer.Text(record), ToJson(record));
  record.Values[0] = -0.f;  // equal to 0.f, written differently
  EXPECT_EQ(writer.Text(record), ToJson(record));
  // Without this, the comparison above would also pass if both writers dropped the sign.
  EXPECT_NE(writer.Text(record).find("-0"), std::string::npos);
}

}  // namespace
}  // namespace PersistentStorage::testing
