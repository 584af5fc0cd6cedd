// The effects file: what the types cannot say (a time that runs backwards, a count of coins
// or sparks no frame can afford, a callout that never shows) stops start-up naming the member.
#include "persistent_storage/ConfigAssets.h"
#include "scenes/EffectsConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EffectsConfigFile, AValueNoEffectCanPlayNamesTheMember) {
  struct Case {
    const char* text;
    const char* mentions;  // empty: accepted
  };
  const Case cases[] = {
      {R"({})", ""},
      {R"({"kill": {"coins": 0, "choiceDelay": 0}})", ""},
      {R"({"kill": {"coins": 64}})", ""},
      {R"({"kill": {"coins": 65}})", R"(member "kill.coins": must be from 0 to 64)"},
      {R"({"kill": {"coins": -1}})", R"(member "kill.coins": must be from 0 to 64)"},
      {R"({"kill": {"choiceDelay": -0.5}})", R"(member "kill.choiceDelay": must be 0 or more seconds)"},
      {R"({"kill": {"counterPunch": {"time": -1}}})", R"(member "kill.counterPunch.time")"},
      {R"({"kill": {"countSteps": 0}})", R"(member "kill.countSteps": must be from 1 to 60)"},
      {R"({"merge": {"burst": {"count": 1000}}})", R"(member "merge.burst.count": must be from 0 to 256)"},
      {R"({"upgrade": {"callout": {"size": 0}}})", R"(member "upgrade.callout.size": must be above 0)"},
      {R"({"buy": {"cost": {"hold": 1.5}}})", R"(member "buy.cost.hold": must be a share from 0 to 1)"},
      {R"({"buy": {"pricePunch": 1.3}})", R"(pricePunch)"},  // a punch is a scale and a time
  };
  for (const Case& c : cases) {
    try {
      scenes::EffectsConfig::FromText(c.text, "Effects.json");
      EXPECT_STREQ(c.mentions, "") << "accepted: " << c.text;
    } catch (const PersistentStorage::ConfigError& e) {
      const std::string message = e.what();
      EXPECT_NE(std::string(c.mentions), "") << message;
      EXPECT_NE(message.find("Effects.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

}  // namespace
