/*
 * Checks how JSON text becomes typed configuration records, from files in a temporary assets
 * folder and from text in memory. A small sample record declares its members, defaults and ranges;
 * the tests write text for it, load it, and compare either the values or the wording of the
 * ConfigError. A missing file is no error and gives defaults or an empty list, while a wrong type,
 * an unknown member or a value out of range throws with the file and the member's path. The last
 * test calls the reader and the range check separately, on records that are optional or nested in
 * themselves.
 */
#include "persistent_storage/ConfigAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace PersistentStorage {
namespace {

namespace fs = std::filesystem;

class KnobConfig {
 public:
  // Also the file's name: the record is read from config/KnobConfig.json under the assets folder,
  // which is where Author writes.
  static constexpr std::string_view kRecordName = "KnobConfig";
  struct Values {
    float speed = 10.f;
    int32_t count = 2;
    engine::EaseKind ease = engine::EaseKind::OutBack;
    engine::Vec3 offset{0.f, 1.f, 0.f};
    static constexpr auto Members() {
      // The range on offset holds for each of its components, and an error names the component,
      // such as offset.y. ease has no range; it is limited by the names it knows.
      return MemberList(Member("speed", &Values::speed).Within(0, 100), Member("count", &Values::count).Within(0, 10),
                        Member("ease", &Values::ease), Member("offset", &Values::offset).Within(-10, 10));
    }
    // Lets a test compare a loaded record with a default one as a whole.
    friend bool operator==(const Values&, const Values&) = default;
  };
  KnobConfig() = default;
  explicit KnobConfig(const Values& authored) : values(authored) {}
  float Speed() const { return values.speed; }
  const Values& GetValues() const { return values; }

 private:
  Values values;
};

class ConfigAssetsTest : public ::testing::Test {
 protected:
  ConfigAssetsTest() {
    // mkdtemp replaces the six X characters in this buffer, so the string must be writable. Every
    // test gets a folder of its own and cannot meet another test's files.
    std::string pattern = (fs::temp_directory_path() / "roadmerge-config-XXXXXX").string();
    assets = mkdtemp(pattern.data());
    fs::create_directories(assets / "config");
  }
  ~ConfigAssetsTest() override { fs::remove_all(assets); }
  // Replaces any earlier text. The stream is a temporary that closes at the end of the statement,
  // so the text is on disk before a load follows.
  void Author(const std::string& text) { std::ofstream(assets / "config" / "KnobConfig.json", std::ios::binary) << text; }
  std::string ErrorOf(const std::string& text) {
    Author(text);
    try {
      LoadConfig<KnobConfig>(assets);
    } catch (const ConfigError& e) {
      return e.what();
    }
    // Reached only when the load did not throw. The failure is recorded without stopping the test,
    // and the empty result then fails the caller's searches too.
    ADD_FAILURE() << "no error for " << text;
    return {};
  }
  fs::path assets;
};

TEST_F(ConfigAssetsTest, MissingFileGivesTheValuesBeforeAuthoring) {
  EXPECT_EQ(LoadConfig<KnobConfig>(assets).GetValues(), KnobConfig::Values{});
  // Here even the folder is absent, which counts the same as an absent file.
  EXPECT_EQ(LoadConfig<KnobConfig>(assets / "nowhere").Speed(), 10.f);
  EXPECT_TRUE(LoadConfigList<KnobConfig>(assets).empty());
}

TEST_F(ConfigAssetsTest, AuthoredMembersReplaceDefaultsAndMissingOnesStay) {
  Author(R"({"speed": 12.5, "ease": "InOutSine", "offset": {"x": 1, "y": 2, "z": 3}})");
  const auto values = LoadConfig<KnobConfig>(assets).GetValues();
  EXPECT_EQ(values.speed, 12.5f);
  EXPECT_EQ(values.count, 2);
  EXPECT_EQ(values.ease, engine::EaseKind::InOutSine);
  EXPECT_EQ(values.offset, engine::Vec3(1.f, 2.f, 3.f));
}

TEST_F(ConfigAssetsTest, ErrorsNameTheFileAndTheMember) {
  const std::string file = (assets / "config" / "KnobConfig.json").string();
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"speed": "fast"})", "member \"speed\": expected a number, found a string"},
      {R"({"count": 2.5})", "member \"count\": expected an integer, found a number"},
      {R"({"sped": 1})", "member \"sped\": unknown member"},
      {R"({"offset": {"x": 1, "w": 2}})", "member \"offset.w\": unknown member"},
      {R"({"ease": "Wobbly"})", "member \"ease\": unknown name \"Wobbly\""},
      {R"({"speed": 1,})", "not valid JSON"},
      {"", "not valid JSON"},
      {"[]", "expected an object, found a array"},
  };
  // Each text is loaded from the same path, so every message must hold that file as well as the
  // words of its own case.
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(ConfigAssetsTest, ValuesOutsideTheirRangeNameTheMemberAndTheRange) {
  const std::string file = (assets / "config" / "KnobConfig.json").string();
  // The words "NaN" and "Infinity" are read as numbers and fail only at the range. 2000000000 fits
  // 32 bits and fails there too, but 2147483648 is one above the largest int32_t and is refused
  // earlier, with another message.
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {R"({"speed": 100.5})", "member \"speed\": 100.5 is outside the range 0 to 100"},
      {R"({"speed": -1})", "member \"speed\": -1 is outside the range 0 to 100"},
      {R"({"speed": "NaN"})", "member \"speed\": NaN is outside the range 0 to 100"},
      {R"({"speed": "Infinity"})", "member \"speed\": Infinity is outside the range 0 to 100"},
      {R"({"count": 2000000000})", "member \"count\": 2000000000 is outside the range 0 to 10"},
      {R"({"count": 2147483648})", "member \"count\": integer out of range"},
      {R"({"offset": {"x": 1, "y": 20}})", "member \"offset.y\": 20 is outside the range -10 to 10"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // Both ends belong to the range, and an integral number with a point is that integer.
  Author(R"({"speed": 100, "count": 10.0, "offset": {"x": -10, "y": 10, "z": 0}})");
  const auto values = LoadConfig<KnobConfig>(assets).GetValues();
  EXPECT_EQ(values.speed, 100.f);
  EXPECT_EQ(values.count, 10);
  // Lists check every entry and say which.
  Author(R"([{"count": 1}, {"count": 11}])");
  try {
    LoadConfigList<KnobConfig>(assets);
    // Getting here means that nothing was thrown; without this line a load that accepts the 11
    // would pass unnoticed.
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("member \"[1].count\": 11 is outside the range 0 to 10"), std::string::npos)
        << e.what();
  }
}

TEST_F(ConfigAssetsTest, AFolderWhereTheFileShouldBeIsNamed) {
  // A folder takes the file's name, so the path exists but cannot be read as a file. That must be
  // an error and not fall back to defaults as an absent file does.
  fs::create_directories(assets / "config" / "KnobConfig.json");
  try {
    LoadConfig<KnobConfig>(assets);
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find((assets / "config" / "KnobConfig.json").string() + ": is a folder"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(ConfigAssetsTest, CheckRangeWordsOtherLoadersErrorsTheSameWay) {
  // The caller passes the asset name and the member path as text and both go into the message
  // unchanged, so a loader with its own format can report in the same words.
  EXPECT_NO_THROW(ConfigAssets::CheckRange("weapons.json", "[2].damage", 5, ValueRange{1, 10}));
  try {
    ConfigAssets::CheckRange("weapons.json", "[2].damage", 0, ValueRange{1, 10});
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    EXPECT_STREQ(e.what(), "Configuration asset weapons.json: member \"[2].damage\": 0 is outside the range 1 to 10");
  }
}

TEST_F(ConfigAssetsTest, ListsHoldOneRecordPerEntry) {
  Author(R"([{"count": 1}, {"count": 2, "speed": 3}])");
  const auto list = LoadConfigList<KnobConfig>(assets);
  // Stops the test on a wrong size, since the lines below index the list.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].GetValues().count, 1);
  // The first entry leaves speed out and gets the default 10; entries do not inherit from one
  // another.
  EXPECT_EQ(list[0].Speed(), 10.f);
  EXPECT_EQ(list[1].Speed(), 3.f);

  Author(R"([{"count": 1}, {"count": "two"}])");
  try {
    LoadConfigList<KnobConfig>(assets);
    ADD_FAILURE();
  } catch (const ConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("member \"[1].count\""), std::string::npos) << e.what();
  }
}

TEST_F(ConfigAssetsTest, TextInMemoryFollowsTheSameRules) {
  EXPECT_EQ(ConfigAssets::FromText<KnobConfig>(R"({"count": 9})", "inline").GetValues().count, 9);
  // An unknown member is refused here as it is in a file.
  EXPECT_THROW(ConfigAssets::FromText<KnobConfig>(R"({"extra": 9})", "inline"), ConfigError);
}

// A record that is optional is checked when it is there: authored data with optional parts
// (a part's repeat, a model's own recoil) keeps their numbers in range too.
struct Inner {
  int32_t count = 1;
  static constexpr auto Members() { return MemberList(Member("count", &Inner::count).Within(1, 5)); }
};
struct Outer {
  std::optional<Inner> inner;
  // A record may hold a list of its own type because std::vector accepts a type that is still
  // incomplete at this point.
  std::vector<Outer> children;
  static constexpr auto Members() { return MemberList(Member("inner", &Outer::inner), Member("children", &Outer::children)); }
};

TEST(RangeChecks, AnOptionalRecordIsCheckedWhenPresentAndRecordsNestInThemselves) {
  const struct {
    const char* text;
    const char* says;  // "" when the ranges hold
  } cases[] = {
      {R"({})", ""},
      {R"({"inner": {"count": 5}})", ""},
      {R"({"inner": {"count": 0}})", "member \"inner.count\": 0 is outside the range 1 to 5"},
      {R"({"children": [{}, {"inner": {"count": 9}}]})", "member \"children[1].inner.count\": 9 is outside"},
  };
  for (const auto& c : cases) {
    std::string error;
    // Reading alone does not check ranges: a count of 0 or 9 is read without error here and
    // refused only by CheckRanges below.
    auto value = FromJson<Outer>(c.text, error);
    ASSERT_TRUE(value) << error;
    ReadContext context;
    // This comparison decides the cases without an error, since searching for an empty text
    // succeeds in any message. For children[1].inner.count the path shows that the check went
    // through the list and into the optional record.
    EXPECT_EQ(CheckRanges(*value, context), std::string(c.says).empty()) << c.text;
    EXPECT_NE(context.error.find(c.says), std::string::npos) << context.error;
  }
}

}  // namespace
}  // namespace PersistentStorage
