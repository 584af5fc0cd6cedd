#include "persistent_storage/ConfigAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace PersistentStorage {
namespace {

namespace fs = std::filesystem;

class KnobConfig {
 public:
  static constexpr std::string_view kRecordName = "KnobConfig";
  struct Values {
    float speed = 10.f;
    int32_t count = 2;
    engine::EaseKind ease = engine::EaseKind::OutBack;
    engine::Vec3 offset{0.f, 1.f, 0.f};
    static constexpr auto Members() {
      return MemberList(Member("speed", &Values::speed), Member("count", &Values::count),
                        Member("ease", &Values::ease), Member("offset", &Values::offset));
    }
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
    std::string pattern = (fs::temp_directory_path() / "roadmerge-config-XXXXXX").string();
    assets = mkdtemp(pattern.data());
    fs::create_directories(assets / "config");
  }
  ~ConfigAssetsTest() override { fs::remove_all(assets); }
  void Author(const std::string& text) { std::ofstream(assets / "config" / "KnobConfig.json", std::ios::binary) << text; }
  std::string ErrorOf(const std::string& text) {
    Author(text);
    try {
      LoadConfig<KnobConfig>(assets);
    } catch (const ConfigError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error for " << text;
    return {};
  }
  fs::path assets;
};

TEST_F(ConfigAssetsTest, MissingFileGivesTheValuesBeforeAuthoring) {
  EXPECT_EQ(LoadConfig<KnobConfig>(assets).GetValues(), KnobConfig::Values{});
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
  for (const auto& c : cases) {
    const std::string error = ErrorOf(c.text);
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(ConfigAssetsTest, ListsHoldOneRecordPerEntry) {
  Author(R"([{"count": 1}, {"count": 2, "speed": 3}])");
  const auto list = LoadConfigList<KnobConfig>(assets);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].GetValues().count, 1);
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
  EXPECT_THROW(ConfigAssets::FromText<KnobConfig>(R"({"extra": 9})", "inline"), ConfigError);
}

}  // namespace
}  // namespace PersistentStorage
