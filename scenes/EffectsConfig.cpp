/*
 * Turns the JSON text of the effects settings into a checked EffectsConfig, or throws a
 * ConfigError. Load reads the file and passes its text to FromText, which parses it, fills the
 * config through the member lists and then runs Check over the ranges that types cannot express.
 * The Codec for Xy supplies the [x, y] form that this reading relies on. A config is returned only
 * after all three stages have passed.
 */
#include "scenes/EffectsConfig.h"

#include "persistent_storage/AssetText.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"

#include <fstream>
#include <string>
#include <iterator>

namespace PersistentStorage {

void Codec<scenes::Xy>::Write(std::string& out, const scenes::Xy& v) {
  out += '[';
  AppendJsonFloat(out, v.x);
  out += ", ";
  AppendJsonFloat(out, v.y);
  out += ']';
}

// Both numbers go into a local array first, so a failed read leaves the target as it was. A list
// of one or three entries is refused, not padded or cut.
bool Codec<scenes::Xy>::Read(const Json& json, scenes::Xy& target, ReadContext& context) {
  if (!json.is_array() || json.size() != 2) return context.WrongType("a list of two numbers [x, y]", json);
  float values[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    // The index is pushed before either check, so the context stands at the entry being read, and
    // it is popped only once that entry is accepted.
    context.PushIndex(i);
    if (!json[i].is_number()) return context.WrongType("a number", json[i]);
    if (!Codec<float>::Read(json[i], values[i], context)) return false;
    context.Pop();
  }
  target = scenes::Xy(values[0], values[1]);
  return true;
}

}  // namespace PersistentStorage

namespace scenes {
namespace {

// What the reader cannot see from the types alone: times that run backwards and counts that
// make no sense or would make more scene objects than a frame can afford.
class Checker {
 public:
  explicit Checker(std::string_view source) : source_(source) {}

  // Throws at the first broken rule, so a file with several bad values reports one per run. A
  // kill.reward.hold of 1.2 gives: member "kill.reward.hold": must be a share from 0 to 1.
  void Require(bool ok, const std::string& member, const std::string& what) const {
    if (!ok) throw PersistentStorage::ConfigError("Effects asset " + source_ + ": member \"" + member + "\": " + what);
  }
  // Zero passes. The test is written as what must hold, so a NaN fails it too.
  void Time(float seconds, const std::string& member) const { Require(seconds >= 0.f, member, "must be 0 or more seconds"); }
  // Both ends are allowed: with a limit of 256, 0 and 256 pass while -1 and 257 throw.
  void Count(int count, int most, const std::string& member) const {
    Require(count >= 0 && count <= most, member, "must be from 0 to " + std::to_string(most));
  }
  // The caller gives the dotted path of the look in the asset, and each check adds its own member
  // to it, as "buy.cost" becomes "buy.cost.size".
  void Callout(const CalloutLook& c, const std::string& at) const {
    Require(c.size > 0.f, at + ".size", "must be above 0");
    Time(c.time, at + ".time");
    Require(c.hold >= 0.f && c.hold <= 1.f, at + ".hold", "must be a share from 0 to 1");
  }
  void Burst(const BurstLook& b, const std::string& at) const {
    Count(b.count, kMaxBurst, at + ".count");
    Time(b.lifetime, at + ".lifetime");
  }
  void Punch(const PunchLook& p, const std::string& at) const { Time(p.time, at + ".time"); }

  static constexpr int kMaxBurst = 256;

 private:
  std::string source_;
};

// The paths are typed by hand and must match the names in the Members lists, or a message would
// point at a member the asset does not have.
void Check(const EffectsConfig& e, std::string_view source) {
  const Checker c(source);
  c.Require(e.boxMore.fontSize > 0.f, "boxMore.fontSize", "must be above 0");
  c.Burst(e.kill.burst, "kill.burst");
  c.Callout(e.kill.reward, "kill.reward");
  c.Count(e.kill.coins, KillLook::kMaxCoins, "kill.coins");
  c.Time(e.kill.scatterTime, "kill.scatterTime");
  c.Time(e.kill.flightTime, "kill.flightTime");
  c.Time(e.kill.stagger, "kill.stagger");
  c.Time(e.kill.countTime, "kill.countTime");
  // Uses Require because Count would let 0 through, and the counter needs at least one step.
  c.Require(e.kill.countSteps >= 1 && e.kill.countSteps <= 60, "kill.countSteps", "must be from 1 to 60");
  c.Punch(e.kill.counterPunch, "kill.counterPunch");
  c.Time(e.kill.choiceDelay, "kill.choiceDelay");
  c.Time(e.buy.popTime, "buy.popTime");
  c.Callout(e.buy.cost, "buy.cost");
  c.Punch(e.buy.pricePunch, "buy.pricePunch");
  c.Time(e.buy.flashTime, "buy.flashTime");
  c.Burst(e.merge.burst, "merge.burst");
  c.Callout(e.merge.callout, "merge.callout");
  c.Burst(e.upgrade.burst, "upgrade.burst");
  c.Time(e.upgrade.flashTime, "upgrade.flashTime");
  c.Callout(e.upgrade.callout, "upgrade.callout");
  c.Punch(e.upgrade.badgePunch, "upgrade.badgePunch");
}

}  // namespace

std::filesystem::path EffectsConfig::PathIn(const std::filesystem::path& assetsDir) {
  return assetsDir / "layout" / "Effects.json";
}

EffectsConfig EffectsConfig::Load(const std::filesystem::path& assetsDir) {
  const auto path = PathIn(assetsDir);
  const PersistentStorage::AssetText read = PersistentStorage::ReadAssetText(path);
  if (read.status == PersistentStorage::AssetText::Status::Missing)
    throw PersistentStorage::ConfigError("Effects asset " + path.string() + ": missing (the game needs it)");
  if (read.status == PersistentStorage::AssetText::Status::Refused)
    throw PersistentStorage::ConfigError("Effects asset " + path.string() + ": " + read.error);
  return FromText(read.text, path.string());
}

EffectsConfig EffectsConfig::FromText(std::string_view text, std::string_view source) {
  std::string error;
  const std::optional<PersistentStorage::Json> json = PersistentStorage::ParseJson(text, error);
  if (!json) throw PersistentStorage::ConfigError("Effects asset " + std::string(source) + ": not valid JSON: " + error);
  // With unknown members rejected, a misspelt name stops the load instead of being passed over
  // unnoticed.
  PersistentStorage::ReadContext context(PersistentStorage::ReadOptions{.rejectUnknownMembers = true});
  std::optional<EffectsConfig> config = PersistentStorage::FromJsonValue<EffectsConfig>(*json, context);
  if (!config) throw PersistentStorage::ConfigError("Effects asset " + std::string(source) + ": " + context.error);
  Check(*config, source);
  // The move takes the config out of the optional; returning *config alone would copy it with all
  // its strings.
  return std::move(*config);
}

}  // namespace scenes
