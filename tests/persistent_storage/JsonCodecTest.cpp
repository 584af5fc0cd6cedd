/*
 * Checks the JSON codec in both directions: ToJson and AppendJson turn a Sample or a single number
 * into text, and FromJson reads it back or returns no value and fills an error string. The tests
 * fix the exact written form, then reading back bit for bit, then what the reader tolerates (name
 * case, missing or unknown members) and what it refuses, with the wording of the error. Two
 * helpers carry most Sample reads, one expecting success and one expecting failure, and the tests
 * share no other state.
 */
#include "persistent_storage/JsonCodec.h"

#include "SampleRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace PersistentStorage {
namespace {

using testing::Inner;
using testing::Mood;
using testing::Sample;

// A failed read is recorded and a default Sample returned, so the test goes on and its later
// comparisons may fail too; the first message, with text and error, is the one to look at.
Sample ReadOrFail(std::string_view text, ReadOptions options = {}) {
  std::string error;
  auto value = FromJson<Sample>(text, error, options);
  EXPECT_TRUE(value.has_value()) << text << " -> " << error;
  return value.value_or(Sample{});
}

// Itself checks that the read failed and left a message, so a caller that ignores the result still
// tests the refusal.
std::string ReadError(std::string_view text, ReadOptions options = {}) {
  std::string error;
  auto value = FromJson<Sample>(text, error, options);
  EXPECT_FALSE(value.has_value()) << text;
  EXPECT_FALSE(error.empty()) << text;
  return error;
}

TEST(JsonCodec, WritesCompactTextInDeclarationOrder) {
  Sample s;
  s.Level = -3;
  s.Money = 3.f;
  s.Flag = true;
  s.Name = "car \"one\"";
  s.List = {1, 2};
  s.Items = std::vector<Inner>{Inner{1, 5}, Inner{2, std::nullopt}};
  s.Position = {1.5f, -2.f, 0.25f};
  s.Cell = {1, 0, 2};
  // The two enums are written differently: Ease by name, Temper as its number, 2. Reordering the
  // Mood values would therefore change the meaning of stored text.
  s.Ease = engine::EaseKind::InOutSine;
  s.Temper = Mood::Sleepy;
  // A mask is written as its bits: layers 0 and 3 give 1 + 8 = 9.
  s.Mask = engine::PhysicsLayerMask::Of({0, 3});
  EXPECT_EQ(ToJson(s),
            R"({"Level":-3,"Money":3.0,"Flag":true,"Name":"car \"one\"","Nullable":null,"List":[1,2],)"
            R"("Items":[{"Count":1,"Maybe":5},{"Count":2,"Maybe":null}],"Position":{"x":1.5,"y":-2.0,"z":0.25},)"
            R"("Cell":{"x":1,"y":0,"z":2},"Nested":{"Count":7,"Maybe":null},"Ease":"InOutSine","Temper":2,"Mask":9})");
  EXPECT_EQ(ReadOrFail(ToJson(s)), s);
}

struct FloatCase {
  float value;
  const char* text;
};

TEST(JsonCodec, FloatsUseTheShortestFormThatReadsBackExactly) {
  // Whole values in plain form keep a ".0". The plain form still holds at 123456, while 1e6f and
  // 16777216.f take an exponent of at least two digits. Non-finite values have no JSON number, so
  // they are written as quoted names.
  const FloatCase cases[] = {
      {3.f, "3.0"},       {0.1f, "0.1"},         {10.25f, "10.25"},  {100.f, "100.0"},   {-0.f, "-0.0"},
      {0.f, "0.0"},       {1e6f, "1e+06"},       {123456.f, "123456.0"}, {16777216.f, "1.6777216e+07"},
      {1e-45f, "1e-45"},  {3.4028235e38f, "3.4028235e+38"}, {0.3f, "0.3"}, {2.5e-5f, "2.5e-05"},
      {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
      {std::numeric_limits<float>::infinity(), "\"Infinity\""},
      {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
  };
  for (const auto& c : cases) {
    std::string text;
    AppendJson(text, c.value);
    EXPECT_EQ(text, c.text);
    std::string error;
    const auto back = FromJson<float>(text, error);
    ASSERT_TRUE(back.has_value()) << text << " " << error;
    // Bits are compared because == would accept 0.0 for -0.0 and would fail for NaN, which never
    // equals itself.
    EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(c.value)) << text;
  }
}

TEST(JsonCodec, EveryFiniteFloatPatternRoundTrips) {
  // The fixed seed makes a failure repeatable. Raw 32-bit patterns reach denormals and both ends
  // of the exponent range, which a uniform range of values would hardly touch.
  std::mt19937 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const float value = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    // About one pattern in 256 is an infinity or a NaN; the text "NaN" has no room for the many
    // NaN bit patterns.
    if (!std::isfinite(value)) continue;
    std::string text;
    AppendJson(text, value);
    std::string error;
    const auto back = FromJson<float>(text, error);
    ASSERT_TRUE(back.has_value()) << text << " " << error;
    ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
    // The longest exponent form is a sign, nine digits, a point and four characters such as
    // "e-38": 1 + 9 + 1 + 4 = 15.
    ASSERT_LE(text.size(), 15u) << text;  // nine significant digits at most
  }
}

TEST(JsonCodec, TextMatchesWhatTheJsonLibraryPrints) {
  // Our writer skips building a JSON tree; parsing its text and printing it again with the
  // library (with float numbers, as the members are) must give the same text for every record
  // the game can hold.
  using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                         std::uint64_t, float>;
  // The ordered map keeps members in the order they were written. With double numbers the library
  // would print 1e+06 as 1000000.0 and the texts would differ.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> money(-1e7f, 1e7f);
  for (int i = 0; i < 300; ++i) {
    Sample s;
    s.Level = static_cast<int32_t>(rng());
    // Every third record holds a whole amount, 0 to 297, which exercises the added ".0"; the
    // others hold random fractions.
    s.Money = i % 3 ? money(rng) : static_cast<float>(i);
    // A tab, a two-byte UTF-8 character and a control character: both writers must agree on what
    // is escaped and what is copied as it is.
    s.Name = i % 2 ? "tab\there \xC3\xA9 \x01" : "";
    s.Nullable = i % 4 ? std::optional<int32_t>(i) : std::nullopt;
    // The list is present in each record, so a size of 0 must be written as [], not as null.
    s.Items = std::vector<Inner>(static_cast<size_t>(i % 5), Inner{i, i % 2 ? std::optional<int32_t>(i) : std::nullopt});
    s.Position = {money(rng), money(rng) * 1e-9f, 1e30f};
    const std::string text = ToJson(s);
    EXPECT_EQ(FloatJson::parse(text).dump(), text);
  }
}

// Money and other 64-bit members: one coin on 10^12 and on 2^53 - 1 survives writing and
// reading; a float or 32-bit text written before reads into them unchanged; beyond a double
// is refused, not read as an infinity.
TEST(JsonCodec, DoublesAndWideIntegersKeepEveryUnit) {
  // A float near 10^12 moves in steps of 65536, so the extra coin survives only if no step passes
  // through float. The sum 0.1 + 0.2 needs 17 digits to read back exactly.
  for (const double money : {1e12 + 1.0, 1e15 + 1.0, 9007199254740991.0, 0.35, -12.5, 0.1 + 0.2}) {
    std::string text;
    AppendJson(text, money);
    std::string error;
    const auto back = FromJson<double>(text, error);
    ASSERT_TRUE(back.has_value()) << text << " " << error;
    EXPECT_EQ(*back, money) << text;
  }
  std::string error;
  EXPECT_EQ(FromJson<double>("1.5e+07", error).value_or(0), 15000000.0);  // a float's text
  EXPECT_EQ(FromJson<double>("0.35", error).value_or(0), 0.35);
  EXPECT_EQ(FromJson<int64_t>("2147483647", error).value_or(0), 2147483647);
  // An integer member accepts exponent form when the value is whole.
  EXPECT_EQ(FromJson<int64_t>("1e+15", error).value_or(0), 1000000000000000);
  EXPECT_EQ(FromJson<int64_t>("4000000000000", error).value_or(0), 4000000000000);
  EXPECT_FALSE(FromJson<double>("1e999", error).has_value());
  // 1e39 fits a double but exceeds the largest float, so the range check has to follow the type
  // being read.
  EXPECT_FALSE(FromJson<float>("1e39", error).has_value());
  EXPECT_EQ(FromJson<float>("3.4028235e+38", error).value_or(0), std::numeric_limits<float>::max());
}

TEST(JsonCodec, MoneyAfterManySmallAdditionsRoundTripsExactly) {
  // Adds up about 28000 in small steps, each rounded, to reach a value with no tidy decimal form.
  Sample s;
  for (int i = 0; i < 100000; ++i) s.Money += 0.01f * static_cast<float>(i % 7) + 0.25f;
  const Sample back = ReadOrFail(ToJson(s));
  EXPECT_EQ(std::bit_cast<uint32_t>(back.Money), std::bit_cast<uint32_t>(s.Money));
}

TEST(JsonCodec, MatchesExactNamesFirstThenIgnoringCase) {
  // The exact name wins although the near match stands first, so the whole object must be searched
  // for it before case is ignored.
  EXPECT_EQ(ReadOrFail(R"({"level":5,"Level":6})").Level, 6);
  EXPECT_EQ(ReadOrFail(R"({"LEVEL":5})").Level, 5);
  EXPECT_EQ(ReadOrFail(R"({"level":5,"LEVEL":6})").Level, 5);  // first of the near matches
  EXPECT_EQ(ReadOrFail(R"({"cell":{"X":4,"y":5,"Z":6}})").Cell, engine::Vec3i(4, 5, 6));
  EXPECT_EQ(ReadOrFail(R"({"Money":1.0,"Level":2})").Level, 2);  // order does not matter
}

TEST(JsonCodec, MissingMembersKeepConstructorValuesAndUnknownOnesAreIgnored) {
  // The list element gives only Maybe, so its Count stays at the 7 an Inner is constructed with;
  // the empty Nested keeps its 7 the same way.
  const Sample s = ReadOrFail(R"({"Level":4,"Nested":{},"Extra":{"deep":[1,2,{"x":null}]},"Items":[{"Maybe":1}]})");
  EXPECT_EQ(s.Level, 4);
  EXPECT_EQ(s.Name, "n");
  EXPECT_EQ(s.Nested.Count, 7);
  EXPECT_EQ(s.Ease, engine::EaseKind::OutBack);
  ASSERT_TRUE(s.Items.has_value());
  EXPECT_EQ(s.Items->at(0), (Inner{7, 1}));
  EXPECT_FALSE(ReadOrFail("{}").Items.has_value());
  EXPECT_FALSE(ReadOrFail(R"({"Items":null})").Items.has_value());
  EXPECT_FALSE(ReadOrFail(R"({"Nullable":null})").Nullable.has_value());
}

TEST(JsonCodec, UnknownMembersCanBeRefusedWithTheirPath) {
  const ReadOptions strict{.rejectUnknownMembers = true};
  EXPECT_EQ(ReadOrFail(R"({"level":1})", strict).Level, 1);  // a case variant is not unknown
  EXPECT_EQ(ReadError(R"({"Levle":1})", strict), "member \"Levle\": unknown member");
  // List positions in the path count from zero, so Items[1] is the second element.
  EXPECT_EQ(ReadError(R"({"Items":[{"Count":1},{"Cuont":2}]})", strict), "member \"Items[1].Cuont\": unknown member");
}

struct WrongCase {
  const char* text;
  const char* error;
};

TEST(JsonCodec, AValueOfTheWrongTypeFailsTheReadAndNamesTheMember) {
  // Messages are compared whole, so any change of wording has to be made here too. Null is refused
  // for a plain member, though leaving the member out is fine. 3000000000 is an integer above the
  // 32-bit limit of 2147483647, hence a range error and not a type error. A failure at the root
  // has no member to name.
  const WrongCase cases[] = {
      {R"({"Level":"5"})", "member \"Level\": expected an integer, found a string"},
      {R"({"Level":1.5})", "member \"Level\": expected an integer, found a number"},
      {R"({"Level":3000000000})", "member \"Level\": integer out of range"},
      {R"({"Level":-3000000000})", "member \"Level\": integer out of range"},
      {R"({"Level":null})", "member \"Level\": expected an integer, found null"},
      {R"({"Flag":1})", "member \"Flag\": expected true or false, found a number"},
      {R"({"Money":"lots"})", "member \"Money\": expected a number, found a string"},
      {R"({"Money":"nan"})", "member \"Money\": expected a number, found a string"},
      {R"({"Name":7})", "member \"Name\": expected a string, found a number"},
      {R"({"List":{}})", "member \"List\": expected a list, found a object"},
      {R"({"List":[1,"2"]})", "member \"List[1]\": expected an integer, found a string"},
      {R"({"Items":[{"Count":1},{"Count":"x"}]})", "member \"Items[1].Count\": expected an integer, found a string"},
      {R"({"Position":[1,2,3]})", "member \"Position\": expected an object, found a array"},
      {R"({"Cell":{"x":1.5}})", "member \"Cell.x\": expected an integer, found a number"},
      {R"({"Cell":null})", "member \"Cell\": expected an object, found null"},
      {R"({"Ease":"Sideways"})", "member \"Ease\": unknown name \"Sideways\""},
      {R"({"Ease":3})", "member \"Ease\": expected a name, found a number"},
      {R"({"Mask":-1})", "member \"Mask\": integer out of range"},
      {"null", "expected an object, found null"},
      {"[]", "expected an object, found a array"},
      {"\"text\"", "expected an object, found a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.text), c.error) << c.text;
}

TEST(JsonCodec, HostileTextIsRefusedWithoutCrashingOrHanging) {
  // Recursion without a limit could exhaust the stack at 100000 levels; the reader stops past 64.
  const std::string deepArrays = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepObjects = [] {
    std::string t;
    for (int i = 0; i < 100000; ++i) t += "{\"a\":";
    t += "1";
    t += std::string(100000, '}');
    return t;
  }();
  EXPECT_NE(ReadError(deepArrays).find("nested deeper than 64"), std::string::npos);
  EXPECT_NE(ReadError(deepObjects).find("nested deeper than 64"), std::string::npos);
  // The depth limit also holds inside an unknown member whose value would be ignored.
  EXPECT_NE(ReadError(R"({"Extra":)" + deepArrays + "}").find("nested deeper"), std::string::npos);
  ReadError(std::string(100000, '['));  // unterminated as well

  // Bare NaN and Infinity are not JSON; only the quoted forms the writer produces are read.
  for (const char* text : {R"({"Money":1e999})", R"({"Money":-1e39})", R"({"Level":99999999999999999999999})",
                           R"({"Money":NaN})", R"({"Money":Infinity})", R"({"Money":-Infinity})", R"({"Money":nan})",
                           "", "{", "{\"Level\":1,}", "{\"Level\":01}", "\xff\xfe", "{\"Name\":\"\xff\"}"})
    ReadError(text);

  // Size alone is no reason to refuse: a 10 MiB name is read whole, and a 1 MiB unknown key is
  // skipped without losing the member after it.
  const std::string longName(10 << 20, 'x');
  EXPECT_EQ(ReadOrFail(R"({"Name":")" + longName + "\"}").Name.size(), longName.size());
  const std::string longKey = "{\"" + std::string(1 << 20, 'k') + "\":1,\"Level\":2}";
  EXPECT_EQ(ReadOrFail(longKey).Level, 2);
  EXPECT_EQ(ReadOrFail(R"({"Money":1e-60})").Money, 0.f);  // underflow reads as zero
}

TEST(JsonCodec, InvalidUtf8InAStringIsReplacedNotFatal) {
  Sample s;
  s.Name = "ok \xff\xfe end";
  // The replacement happens on writing, since the reader refuses a raw \xff. Each bad byte becomes
  // one three-byte U+FFFD, so two bytes grow to six.
  const std::string text = ToJson(s);
  const Sample back = ReadOrFail(text);
  EXPECT_EQ(back.Name, "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
}

}  // namespace
}  // namespace PersistentStorage
