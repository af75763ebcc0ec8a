// Image: a sprite drawn in its rectangle, optionally filled in part (progress bars, timers).
//
// With type kFilled the fill method and amount (0..1, clamped) say how much shows: horizontal
// from the left or right (fillOrigin 0 / 1), vertical from the bottom or top, radial around the
// centre. Hit tests use the whole rectangle.
#pragma once

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
  PLATFORM_COMPONENT(Image)

 public:
  enum class Type { kSimple, kSliced, kTiled, kFilled };
  enum class FillMethod { kHorizontal, kVertical, kRadial90, kRadial180, kRadial360 };

  Image() = default;
  Image(const Image&) = default;

  const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
  Type GetType() const { return _type; }
  void SetType(Type type) { _type = type; }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  int FillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  bool FillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

 private:
  std::shared_ptr<Sprite> _sprite;
  Type _type = Type::kSimple;
  FillMethod _fillMethod = FillMethod::kRadial360;
  float _fillAmount = 1.0f;
  int _fillOrigin = 0;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
};

}  // namespace platform
