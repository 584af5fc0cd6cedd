#include "engine/ui/UIImage.h"

#include <algorithm>

namespace engine {

void UIImage::SetFillAmount(float amount) {
  // NaN fails every comparison: treat it as empty rather than letting it reach the renderer.
  fillAmount_ = amount >= 0.f ? std::min(amount, 1.f) : 0.f;
}

}  // namespace engine
