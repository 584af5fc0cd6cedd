// A UI text whose string can be set. Drawn centred (or aligned) in its node's UIRect.
#pragma once

#include "engine/core/ColorAlpha.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

enum class TextAlign { Left, Center, Right };

class TextLabel final : public Component, public IColorAlpha {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string initial) : text_(std::move(initial)) {}

  float fontSize = 32.f;  // reference pixels
  Color color;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  // A dark outline keeps light text readable over the bright world.
  bool outline = false;

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  float Alpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

 private:
  std::string text_;
};

}  // namespace engine
