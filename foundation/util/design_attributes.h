// Markers for design-time tools and the build; nothing in play reads them.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

// Carries no data; the type itself is the mark.
struct ButtonAttribute {};
struct EnumFlagsAttribute {};

// Ties a property name to an enum type. The type is kept as std::type_index because std::type_info
// cannot be copied, while an index can be copied, compared and used as a map key.
struct EnumArrayAttribute {
  EnumArrayAttribute(std::string propertyName, const std::type_info& enumType)
      : PropertyName(std::move(propertyName)), EnumType(enumType) {}
  std::string PropertyName;
  std::type_index EnumType;
};

// Holds an order number, 1 unless given; explicit stops a plain int from turning into this marker.
struct PreProcessBuildAttribute {
  explicit PreProcessBuildAttribute(int callbackOrder = 1) : m_callbackOrder(callbackOrder) {}
  int callbackOrder() const { return m_callbackOrder; }
  int m_callbackOrder;
};

// The progress bar a design-time editor draws over a tween's or timeline's time.
struct MTweenProgressBarAttribute {
  enum class Alignment { Left, Centre, Right };

  // Takes minimum and delay as numbers and the maximum as a member name, so MinMember and
  // DelayMember stay empty and Max stays 0.
  MTweenProgressBarAttribute(double min, std::string maxMember, double delay,
                             std::string tweenMember, float r, float g, float b)
      : Min(min),
        Delay(delay),
        MaxMember(std::move(maxMember)),
        TweenMember(std::move(tweenMember)),
        R(r),
        G(g),
        B(b) {}
  // Takes every bound as a member name; the numeric Min, Max and Delay stay 0.
  MTweenProgressBarAttribute(std::string minMember, std::string maxMember, std::string delayMember,
                             std::string tweenMember, std::string tweenEventsMember, float r,
                             float g, float b)
      : MinMember(std::move(minMember)),
        MaxMember(std::move(maxMember)),
        DelayMember(std::move(delayMember)),
        TweenMember(std::move(tweenMember)),
        TweenEventsMember(std::move(tweenEventsMember)),
        R(r),
        G(g),
        B(b) {}
  // Has seven parameters like the first form. The first and third arguments decide between them:
  // text selects this one, numbers the other. TweenEventsMember stays empty.
  MTweenProgressBarAttribute(std::string minMember, std::string maxMember, std::string delayMember,
                             std::string tweenMember, float r, float g, float b)
      : MinMember(std::move(minMember)),
        MaxMember(std::move(maxMember)),
        DelayMember(std::move(delayMember)),
        TweenMember(std::move(tweenMember)),
        R(r),
        G(g),
        B(b) {}

  // The flag tells an explicit true from the default true. Writing DrawValueLabel directly leaves
  // the flag false.
  void SetDrawValueLabel(bool value) {
    DrawValueLabel = value;
    drawValueLabelSet = true;
  }
  // Records the choice in the same way, since Centre is also the default.
  void SetValueLabelAlignment(Alignment value) {
    ValueLabelAlignment = value;
    valueLabelAlignmentSet = true;
  }

  double Min = 0.0;
  double Max = 0.0;
  double Delay = 0.0;
  std::string MinMember;
  std::string MaxMember;
  std::string DelayMember;
  std::string TweenMember;
  std::string TweenEventsMember;
  float R = 0.0f;
  float G = 0.0f;
  float B = 0.0f;
  float Height = 12.0f;
  std::string ColorMember;
  std::string BackgroundColorMember;
  bool Segmented = false;
  std::string CustomValueStringMember;
  bool DrawValueLabel = true;
  bool drawValueLabelSet = false;
  Alignment ValueLabelAlignment = Alignment::Centre;
  bool valueLabelAlignmentSet = false;
};
