// Text: a string drawn in its rectangle.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

// Only stores what is to be drawn and how; the defaulted copy takes the text, size and alignment
// along, so a copy starts with the same settings.
class Text : public Graphic {
  PLATFORM_COMPONENT(Text)

 public:
  enum class Alignment { kLeft, kCenter, kRight };

  Text() = default;
  Text(const Text&) = default;

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  int FontSize() const { return _fontSize; }
  // Sizes below 1 become 1: SetFontSize(-3) leaves 1.
  void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
  Alignment GetAlignment() const { return _alignment; }
  void SetAlignment(Alignment a) { _alignment = a; }

 private:
  std::string _text;
  int _fontSize = 14;
  Alignment _alignment = Alignment::kCenter;
};

}  // namespace platform
