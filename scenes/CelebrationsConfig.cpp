/*
 * Turns the celebrations JSON into a checked config: Load reads the file's bytes, FromText parses
 * them and fills the members, and Check tests the values last. Every failure these steps detect is
 * thrown as a ConfigError naming the source, so a caller gets either a config that passed Check or
 * an exception, never a half-filled one.
 */
#include "scenes/CelebrationsConfig.h"

#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"

#include <fstream>
#include <iterator>

namespace scenes {
namespace {

// Stops at the first broken rule, because require throws. The source is used only in the message.
void Check(const CelebrationsConfig& c, std::string_view source) {
  auto require = [&](bool ok, const std::string& member, const std::string& what) {
    if (!ok) throw PersistentStorage::ConfigError("Celebrations asset " + std::string(source) + ": member \"" + member + "\": " + what);
  };
  // Both bounds are inclusive, so 0 passes; NaN fails the comparisons and is rejected too.
  auto time = [&](float seconds, const std::string& member) { require(seconds >= 0.f && seconds <= 60.f, member, "must be from 0 to 60 seconds"); };
  time(c.banner.inTime, "banner.inTime");
  time(c.banner.holdTime, "banner.holdTime");
  time(c.banner.outTime, "banner.outTime");
  time(c.burst.time, "burst.time");
  time(c.gap, "gap");
  require(c.rebuild.confirmSeconds > 0.f && c.rebuild.confirmSeconds <= 60.f, "rebuild.confirmSeconds",
          "must be above 0 and at most 60 seconds (the second press needs time to come)");
  require(c.banner.size.x > 0.f && c.banner.size.y > 0.f, "banner.size", "must be above 0 both ways");
  require(c.banner.titleSize > 0.f && c.banner.textSize > 0.f, "banner.titleSize", "the text sizes must be above 0");
  require(c.burst.count >= 0 && c.burst.count <= 128, "burst.count", "must be from 0 to 128");
  // The banner's builder picks colours with i % colors.size(), which would divide by zero on an
  // empty list. With a count of 0 that loop never runs, so no colours are needed.
  require(c.burst.count == 0 || !c.burst.colors.empty(), "burst.colors", "needs at least one colour for the burst");
  // Strictly rising: 50, 100, 100 fails at index 2, since 100 is not above 100. The first entry is
  // compared with 0, and an empty list passes.
  for (size_t i = 0; i < c.milestoneKills.size(); ++i)
    require(c.milestoneKills[i] > (i == 0 ? 0 : c.milestoneKills[i - 1]), "milestoneKills[" + std::to_string(i) + "]",
            "must be above 0 and above the one before");
  require(c.milestoneEvery >= 0, "milestoneEvery", "must be 0 or more");
  for (const auto* moment : {&c.workshopComplete, &c.newRound, &c.enemyTier, &c.roadLook, &c.milestone})
    require(!moment->title.empty(), "title", "every moment needs a title");
}

}  // namespace

std::filesystem::path CelebrationsConfig::PathIn(const std::filesystem::path& assetsDir) {
  return assetsDir / "layout" / "Celebrations.json";
}

CelebrationsConfig CelebrationsConfig::Load(const std::filesystem::path& assetsDir) {
  const auto path = PathIn(assetsDir);
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened is an error here; there is no fall back to default values.
  if (!in) throw PersistentStorage::ConfigError("Celebrations asset " + path.string() + ": cannot be read (the game needs it)");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FromText(text, path.string());
}

CelebrationsConfig CelebrationsConfig::FromText(std::string_view text, std::string_view source) {
  std::string error;
  const std::optional<PersistentStorage::Json> json = PersistentStorage::ParseJson(text, error);
  if (!json) throw PersistentStorage::ConfigError("Celebrations asset " + std::string(source) + ": not valid JSON: " + error);
  // The context takes the read options in and brings the error text back out for the message
  // below.
  PersistentStorage::ReadContext context(PersistentStorage::ReadOptions{.rejectUnknownMembers = true});
  std::optional<CelebrationsConfig> config = PersistentStorage::FromJsonValue<CelebrationsConfig>(*json, context);
  if (!config) throw PersistentStorage::ConfigError("Celebrations asset " + std::string(source) + ": " + context.error);
  Check(*config, source);
  // The move is needed because returning *config alone would copy the whole config out of the
  // optional.
  return std::move(*config);
}

}  // namespace scenes
