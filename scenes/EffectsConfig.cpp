#include "scenes/EffectsConfig.h"

#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"

#include <fstream>
#include <iterator>

namespace PersistentStorage {

void Codec<scenes::Xy>::Write(std::string& out, const scenes::Xy& v) {
  out += '[';
  AppendJsonFloat(out, v.x);
  out += ", ";
  AppendJsonFloat(out, v.y);
  out += ']';
}

bool Codec<scenes::Xy>::Read(const Json& json, scenes::Xy& target, ReadContext& context) {
  if (!json.is_array() || json.size() != 2) return context.WrongType("a list of two numbers [x, y]", json);
  float values[2] = {};
  for (size_t i = 0; i < 2; ++i) {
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

std::filesystem::path EffectsConfig::PathIn(const std::filesystem::path& assetsDir) {
  return assetsDir / "layout" / "Effects.json";
}

EffectsConfig EffectsConfig::Load(const std::filesystem::path& assetsDir) {
  const auto path = PathIn(assetsDir);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PersistentStorage::ConfigError("Effects asset " + path.string() + ": cannot be read (the game needs it)");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return FromText(text, path.string());
}

EffectsConfig EffectsConfig::FromText(std::string_view text, std::string_view source) {
  std::string error;
  const std::optional<PersistentStorage::Json> json = PersistentStorage::ParseJson(text, error);
  if (!json) throw PersistentStorage::ConfigError("Effects asset " + std::string(source) + ": not valid JSON: " + error);
  PersistentStorage::ReadContext context(PersistentStorage::ReadOptions{.rejectUnknownMembers = true});
  std::optional<EffectsConfig> config = PersistentStorage::FromJsonValue<EffectsConfig>(*json, context);
  if (!config) throw PersistentStorage::ConfigError("Effects asset " + std::string(source) + ": " + context.error);
  return std::move(*config);
}

}  // namespace scenes
