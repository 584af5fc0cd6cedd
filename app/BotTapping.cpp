/*
 * Loads the list of tapping rhythms from the assets and checks all of it before picking one by
 * name, so a bad entry is reported even when another is asked for.
 */
#include "app/BotTapping.h"

#include "persistent_storage/ConfigAssets.h"

#include <algorithm>

namespace app {

TapRhythm TapRhythm::Find(const std::filesystem::path& assetsDir, std::string_view name) {
  using PersistentStorage::ConfigAssets;
  const std::vector<TapRhythm> all = ConfigAssets::LoadList<TapRhythm>(assetsDir);
  const std::string source = ConfigAssets::PathOf(assetsDir, kRecordName).string();
  std::vector<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    const Values& v = all[i].values;
    const std::string entry = "[" + std::to_string(i) + "]";
    if (v.name.empty()) ConfigAssets::FailMember(source, entry + ".name", "is empty");
    // The lookup below returns the first match, so a second entry of the same name could never be
    // picked.
    if (std::find(names.begin(), names.end(), v.name) != names.end())
      ConfigAssets::FailMember(source, entry + ".name", "'" + v.name + "' is named twice");
    if (v.burstSecondsMin > v.burstSecondsMax)
      ConfigAssets::FailMember(source, entry + ".burstSecondsMin", "is above burstSecondsMax");
    if (v.restSecondsMin > v.restSecondsMax)
      ConfigAssets::FailMember(source, entry + ".restSecondsMin", "is above restSecondsMax");
    names.push_back(v.name);
  }
  for (const TapRhythm& r : all)
    if (r.Name() == name) return r;
  // Tried after the list, so a listed entry of this name wins; without one, the other values keep
  // their defaults.
  if (name == kNone) {
    Values none;
    none.name = std::string(kNone);
    return TapRhythm(none);
  }
  std::string known = std::string(kNone);
  for (const std::string& n : names) known += ", " + n;
  // No return follows, so this call must not come back.
  ConfigAssets::FailMember(source, "name", "has no tapping policy '" + std::string(name) + "' (there are: " + known + ")");
}

}  // namespace app
