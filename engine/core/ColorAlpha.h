// Something whose colour alpha can be read and set (images, labels, sprites), so that one
// fade tween serves all of them.
#pragma once

namespace engine {

class IColorAlpha {
 public:
  virtual ~IColorAlpha() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
