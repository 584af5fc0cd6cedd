/*
 * Converts points and colours between their JSON forms and the engine's floats. The writers append
 * to `out`, keeping what is already there. The readers check the whole value first and assign
 * `target` last, so a failed read leaves it as it was and returns false with the error in the
 * context.
 */
#include "scenes/content/ContentValues.h"

#include <cstdio>

namespace PersistentStorage {

void Codec<scenes::content::Xyz>::Write(std::string& out, const scenes::content::Xyz& v) {
  out += '[';
  AppendJsonFloat(out, v.x);
  out += ',';
  AppendJsonFloat(out, v.y);
  out += ',';
  AppendJsonFloat(out, v.z);
  out += ']';
}

bool Codec<scenes::content::Xyz>::Read(const Json& json, scenes::content::Xyz& target, ReadContext& context) {
  if (!json.is_array() || json.size() != 3) return context.WrongType("a list of three numbers [x, y, z]", json);
  float values[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    // Pushed before the checks so that an error carries the element's index; a failing number
    // returns with it still pushed.
    context.PushIndex(i);
    if (!json[i].is_number()) return context.WrongType("a number", json[i]);
    if (!Codec<float>::Read(json[i], values[i], context)) return false;
    context.Pop();
  }
  target = scenes::content::Xyz(values[0], values[1], values[2]);
  return true;
}

void Codec<scenes::content::Rgba>::Write(std::string& out, const scenes::content::Rgba& c) {
  // Clamps before the cast, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, written "80".
  auto byte = [](float v) { return static_cast<unsigned>(v <= 0.f ? 0.f : v >= 1.f ? 255.f : v * 255.f + 0.5f); };
  char text[16];
  // Compares the rounded byte, so an alpha of 0.999 (255.245, cut to 255) also takes the short
  // form.
  if (byte(c.a) == 255)
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  else
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  AppendJsonString(out, text);
}

bool Codec<scenes::content::Rgba>::Read(const Json& json, scenes::content::Rgba& target, ReadContext& context) {
  constexpr std::string_view kExpected = "a colour \"#rrggbb\" or \"#rrggbbaa\"";
  if (!json.is_string()) return context.WrongType(kExpected, json);
  const auto& text = json.get_ref<const std::string&>();
  // A '#' and six or eight digits; at most eight also means the value fits 32 bits.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return context.Fail("expected " + std::string(kExpected));
  uint32_t value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char ch = text[i];
    uint32_t digit = 0;
    if (ch >= '0' && ch <= '9') digit = static_cast<uint32_t>(ch - '0');
    else if (ch >= 'a' && ch <= 'f') digit = static_cast<uint32_t>(ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F') digit = static_cast<uint32_t>(ch - 'A' + 10);
    else return context.Fail("expected " + std::string(kExpected));
    value = value * 16 + digit;
  }
  // The same division as Color::Rgb, so a colour reads as it did when it was written in code.
  if (text.size() == 7) {
    target = engine::Color::Rgb(value);
  } else {
    // "#ff800080" splits into the colour 0xff8000 and the alpha 0x80, which is 128 / 255, about
    // 0.502.
    target = engine::Color::Rgb(value >> 8, static_cast<float>(value & 0xff) / 255.f);
  }
  return true;
}

}  // namespace PersistentStorage
