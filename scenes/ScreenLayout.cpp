/*
 * Turns the text of the layout asset into a ScreenLayout, or throws a ConfigError naming the
 * source and the entry. Load reads the file and hands its text to FromText, which parses the JSON
 * and lets one Reader build the portrait and then the landscape arrangement, going down through
 * cameras and rects to single numbers. The first problem ends the reading, so a caller gets a
 * complete layout or none. Only the form is checked here: node paths stay plain strings until
 * ScreenLayoutSwitch looks them up in the scene.
 */
#include "scenes/ScreenLayout.h"

#include "persistent_storage/AssetText.h"
#include "persistent_storage/ConfigAssets.h"
#include "persistent_storage/Json.h"

#include <fstream>
#include <initializer_list>
#include <iterator>

namespace scenes {

namespace {

using PersistentStorage::ConfigError;
using PersistentStorage::Json;

// Reads one arrangement, naming `where` (file and entry) in every error.
class Reader {
 public:
  // Keeps its own copy of the source name, because FromText is given only a view of it.
  explicit Reader(std::string source) : source_(std::move(source)) {}

  // Being noreturn is part of the contract: callers use a value straight after the check that
  // would have failed, without an else.
  [[noreturn]] void Fail(const std::string& entry, const std::string& problem) const {
    throw ConfigError("Screen layout " + source_ + ": " + entry + ": " + problem);
  }

  // Doubles as the type check: Rect, Camera and Arrangement call it first, so their later member
  // lookups work on an object. A misspelt member stops the load instead of being ignored and
  // leaving the scene's own value in place.
  void OnlyMembers(const Json& object, const std::string& entry, std::initializer_list<const char*> names) const {
    if (!object.is_object()) Fail(entry, "must be an object");
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const char* name : names) known = known || key == name;
      if (!known) Fail(entry, "unknown member '" + key + "'");
    }
  }

  // The result has exactly `count` entries, which is why callers index it without checking. Ranges
  // are left to the caller.
  std::vector<float> Numbers(const Json& value, const std::string& entry, size_t count) const {
    if (!value.is_array() || value.size() != count) Fail(entry, "must be a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const Json& v : value) {
      if (!v.is_number()) Fail(entry, "must be a list of " + std::to_string(count) + " numbers");
      out.push_back(v.get<float>());
    }
    return out;
  }
  engine::Vec2 Vec2(const Json& value, const std::string& entry) const {
    const auto n = Numbers(value, entry, 2);
    return {n[0], n[1]};
  }
  engine::Vec3 Vec3(const Json& value, const std::string& entry) const {
    const auto n = Numbers(value, entry, 3);
    return {n[0], n[1], n[2]};
  }
  // Absent and malformed differ: a missing member gives nullopt, meaning "leave the scene's
  // value", while a present one that is not two numbers throws.
  std::optional<engine::Vec2> OptVec2(const Json& object, const char* member, const std::string& entry) const {
    if (!object.contains(member)) return std::nullopt;
    return Vec2(object.at(member), entry + "." + member);
  }

  RectPlacement Rect(const Json& json, const std::string& entry) const {
    OnlyMembers(json, entry, {"anchor", "anchorMin", "anchorMax", "offsetMin", "offsetMax", "position", "size", "pivot"});
    RectPlacement r;
    r.anchor = OptVec2(json, "anchor", entry);
    r.anchorMin = OptVec2(json, "anchorMin", entry);
    r.anchorMax = OptVec2(json, "anchorMax", entry);
    // The offsets are plain values rather than optionals: an anchor box without them fills its
    // share of the canvas exactly.
    r.offsetMin = OptVec2(json, "offsetMin", entry).value_or(engine::Vec2(0.f));
    r.offsetMax = OptVec2(json, "offsetMax", entry).value_or(engine::Vec2(0.f));
    r.position = OptVec2(json, "position", entry);
    r.size = OptVec2(json, "size", entry);
    r.pivot = OptVec2(json, "pivot", entry);
    // ScreenLayoutSwitch::Apply tests anchorMin alone and then reads anchorMax too, so one without
    // the other must not get through.
    if (r.anchorMin.has_value() != r.anchorMax.has_value()) Fail(entry, "anchorMin and anchorMax come together");
    // Apply looks at the anchor box first, so an anchor point beside it would have no effect.
    if (r.anchor && r.anchorMin) Fail(entry, "either an anchor point or an anchor box, not both");
    if (r.anchorMin && r.size) Fail(entry, "an anchor box gives the size itself");
    return r;
  }

  CameraPlacement Camera(const Json& json, const std::string& entry) const {
    OnlyMembers(json, entry, {"active", "position", "euler", "fieldOfView", "viewport", "lensShift", "subject",
                              "minAspect"});
    CameraPlacement c;
    if (json.contains("active")) {
      if (!json.at("active").is_boolean()) Fail(entry + ".active", "must be true or false");
      c.active = json.at("active").get<bool>();
    }
    if (json.contains("position")) c.position = Vec3(json.at("position"), entry + ".position");
    if (json.contains("euler")) c.euler = Vec3(json.at("euler"), entry + ".euler");
    if (json.contains("fieldOfView")) {
      const Json& fov = json.at("fieldOfView");
      // Both ends are exclusive, so 1 and 179 themselves are refused. The negated form also turns
      // away a NaN, for which every comparison is false.
      if (!fov.is_number() || !(fov.get<float>() > 1.f && fov.get<float>() < 179.f))
        Fail(entry + ".fieldOfView", "must be a number of degrees between 1 and 179");
      c.fieldOfView = fov.get<float>();
    }
    if (json.contains("viewport")) {
      const auto n = Numbers(json.at("viewport"), entry + ".viewport", 4);
      // Shares of the screen as two corners: [0.5, 0, 1, 1] is the right half. The strict x0 < x1
      // and y0 < y1 keep the width and height above zero, and Apply divides by the height.
      if (!(n[0] >= 0.f && n[1] >= 0.f && n[2] <= 1.f && n[3] <= 1.f && n[0] < n[2] && n[1] < n[3]))
        Fail(entry + ".viewport", "must be [x0, y0, x1, y1] with 0 <= x0 < x1 <= 1 and 0 <= y0 < y1 <= 1");
      c.viewport = engine::CameraViewport{{n[0], n[1]}, {n[2], n[3]}};
    }
    if (json.contains("lensShift")) c.lensShift = Vec2(json.at("lensShift"), entry + ".lensShift");
    if (json.contains("subject")) {
      const auto n = Numbers(json.at("subject"), entry + ".subject", 6);
      // Equal bounds pass, so the box may be flat along an axis.
      if (!(n[0] <= n[3] && n[1] <= n[4] && n[2] <= n[5]))
        Fail(entry + ".subject", "must be [x0, y0, z0, x1, y1, z1] with each minimum below its maximum");
      c.subject = engine::WorldBounds{{n[0], n[1], n[2]}, {n[3], n[4], n[5]}};
    }
    if (json.contains("minAspect")) {
      const Json& aspect = json.at("minAspect");
      // A portrait reference of 540 x 960 has the aspect 0.5625. The lower bound keeps the value
      // positive for the ratio WidenedFieldOfView builds from it.
      if (!aspect.is_number() || !(aspect.get<float>() > 0.05f && aspect.get<float>() < 20.f))
        Fail(entry + ".minAspect", "must be a width over height between 0.05 and 20");
      c.minAspect = aspect.get<float>();
    }
    return c;
  }

  // Only referenceResolution is required; without cameras or rects the lists stay empty and that
  // part of the scene is left as built. `entry` grows on the way down, so an error reads like
  // "portrait.cameras.World/Main Camera.fieldOfView".
  ScreenArrangement Arrangement(const Json& json, const std::string& entry) const {
    OnlyMembers(json, entry, {"referenceResolution", "cameras", "rects"});
    ScreenArrangement a;
    if (!json.contains("referenceResolution")) Fail(entry, "has no referenceResolution");
    a.referenceResolution = Vec2(json.at("referenceResolution"), entry + ".referenceResolution");
    if (!(a.referenceResolution.x > 0.f && a.referenceResolution.y > 0.f))
      Fail(entry + ".referenceResolution", "must be two sizes above 0");
    if (json.contains("cameras")) {
      const Json& cameras = json.at("cameras");
      if (!cameras.is_object()) Fail(entry + ".cameras", "must be an object of node paths");
      for (const auto& [path, value] : cameras.items())
        a.cameras.emplace_back(path, Camera(value, entry + ".cameras." + path));
    }
    if (json.contains("rects")) {
      const Json& rects = json.at("rects");
      if (!rects.is_object()) Fail(entry + ".rects", "must be an object of node paths");
      for (const auto& [path, value] : rects.items()) a.rects.emplace_back(path, Rect(value, entry + ".rects." + path));
    }
    return a;
  }

 private:
  std::string source_;
};

}  // namespace

// Compares whole paths one after another. The pointer leads into `rects`, so it holds only while
// that vector is unchanged and alive.
const RectPlacement* ScreenArrangement::Rect(std::string_view path) const {
  for (const auto& [p, placement] : rects)
    if (p == path) return &placement;
  return nullptr;
}

std::filesystem::path ScreenLayout::PathIn(const std::filesystem::path& assetsDir) {
  return assetsDir / "layout" / "ScreenLayout.json";
}

// A missing file and a refused one both stop the load; there is no built-in layout to fall back
// on.
ScreenLayout ScreenLayout::Load(const std::filesystem::path& assetsDir) {
  const auto path = PathIn(assetsDir);
  const PersistentStorage::AssetText read = PersistentStorage::ReadAssetText(path);
  if (read.status == PersistentStorage::AssetText::Status::Missing)
    throw ConfigError("Screen layout " + path.string() + ": missing (the game needs its screen layout)");
  if (read.status == PersistentStorage::AssetText::Status::Refused)
    throw ConfigError("Screen layout " + path.string() + ": " + read.error);
  return FromText(read.text, path.string());
}

// `source` serves only the error messages, so text that comes from no file can be read too.
ScreenLayout ScreenLayout::FromText(std::string_view text, std::string_view source) {
  const Reader reader{std::string(source)};
  std::string error;
  const std::optional<Json> json = PersistentStorage::ParseJson(text, error);
  if (!json) reader.Fail("the file", "not valid JSON: " + error);
  reader.OnlyMembers(*json, "the file", {"portrait", "landscape"});
  ScreenLayout layout;
  // Both arrangements must be present. The name is at once the JSON key, the choice of the target
  // and the first part of each error's entry.
  for (const char* which : {"portrait", "landscape"}) {
    if (!json->contains(which)) reader.Fail("the file", std::string("has no ") + which + " arrangement");
    (std::string_view(which) == "portrait" ? layout.portrait : layout.landscape) = reader.Arrangement(json->at(which), which);
  }
  return layout;
}

}  // namespace scenes
