// Easing curves by their usual Penner names. Evaluate maps t in [0, 1] to eased progress
// (0 at t = 0, 1 at t = 1; Back and Elastic overshoot in between).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class EaseKind {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The ease a tween gets when nobody names one. OutQuad: quick to react, soft to settle,
// which suits pop-ups, fades and the tutorial hand alike.
inline constexpr EaseKind kDefaultEase = EaseKind::OutQuad;

float Evaluate(EaseKind ease, float t);

std::string_view EaseName(EaseKind ease);
std::optional<EaseKind> EaseFromName(std::string_view name);

}  // namespace engine
