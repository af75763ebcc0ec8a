// Components that carry a cuttable's cut-face mappers: the cut looks them up on the cuttable's
// own object and hands their mappers to the hull split (either may be absent).
//
// A mapper is design data shared by every clone (a piece uses its parent's).
#pragma once

#include <memory>

#include "cutting/slicing/color_mapper.h"
#include "cutting/slicing/uv_mapper.h"
#include "platform/scene/component.h"

class UvMapperComponent : public platform::Component {
  PLATFORM_COMPONENT(UvMapperComponent)

 public:
  UvMapperComponent() = default;
  UvMapperComponent(const UvMapperComponent& other) = default;

  std::shared_ptr<const Kerfwright::UvMapper> mapper;

  const Kerfwright::UvMapper* Mapper() const { return mapper.get(); }
};

class ColorMapperComponent : public platform::Component {
  PLATFORM_COMPONENT(ColorMapperComponent)

 public:
  ColorMapperComponent() = default;
  ColorMapperComponent(const ColorMapperComponent& other) = default;

  std::shared_ptr<const Kerfwright::ColorMapper> mapper;

  const Kerfwright::ColorMapper* Mapper() const { return mapper.get(); }
};
