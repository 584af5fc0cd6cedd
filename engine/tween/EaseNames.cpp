// The names of the eases, as authored data and logs spell them.
#include "engine/tween/Ease.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// Read in both directions, by kind and by name. A new EaseKind needs a row here and a larger array
// size; without the row its name reads as "Linear" and cannot be looked up.
constexpr std::array<std::pair<EaseKind, std::string_view>, 31> kNames{{
    {EaseKind::Linear, "Linear"},
    {EaseKind::InSine, "InSine"},       {EaseKind::OutSine, "OutSine"},       {EaseKind::InOutSine, "InOutSine"},
    {EaseKind::InQuad, "InQuad"},       {EaseKind::OutQuad, "OutQuad"},       {EaseKind::InOutQuad, "InOutQuad"},
    {EaseKind::InCubic, "InCubic"},     {EaseKind::OutCubic, "OutCubic"},     {EaseKind::InOutCubic, "InOutCubic"},
    {EaseKind::InQuart, "InQuart"},     {EaseKind::OutQuart, "OutQuart"},     {EaseKind::InOutQuart, "InOutQuart"},
    {EaseKind::InQuint, "InQuint"},     {EaseKind::OutQuint, "OutQuint"},     {EaseKind::InOutQuint, "InOutQuint"},
    {EaseKind::InExpo, "InExpo"},       {EaseKind::OutExpo, "OutExpo"},       {EaseKind::InOutExpo, "InOutExpo"},
    {EaseKind::InCirc, "InCirc"},       {EaseKind::OutCirc, "OutCirc"},       {EaseKind::InOutCirc, "InOutCirc"},
    {EaseKind::InElastic, "InElastic"}, {EaseKind::OutElastic, "OutElastic"}, {EaseKind::InOutElastic, "InOutElastic"},
    {EaseKind::InBack, "InBack"},       {EaseKind::OutBack, "OutBack"},       {EaseKind::InOutBack, "InOutBack"},
    {EaseKind::InBounce, "InBounce"},   {EaseKind::OutBounce, "OutBounce"},   {EaseKind::InOutBounce, "InOutBounce"},
}};

}  // namespace

// Scans the table for the kind. The view points at a string literal, so it stays valid for the
// whole run.
std::string_view EaseName(EaseKind ease) {
  for (const auto& [kind, name] : kNames)
    if (kind == ease) return name;
  // A value without a row gets the name of the curve that Evaluate falls back to.
  return "Linear";
}

// The match is exact, case included: "OutQuad" is found, while "outquad" gives nullopt and leaves
// the choice of a default to the caller.
std::optional<EaseKind> EaseFromName(std::string_view name) {
  for (const auto& [kind, known] : kNames)
    if (known == name) return kind;
  return std::nullopt;
}

}  // namespace engine
