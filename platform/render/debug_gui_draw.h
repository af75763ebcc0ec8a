// The immediate-mode debug pass on screen: labels and buttons stacked down from the top-left
// corner, laid out as they are called between BeginPass and EndPass.
//
// A button reports a press when pointer 0 went down inside it in this frame. The renderer draws
// the controls of the last pass only while passes keep coming (the frame after the overlay
// stops passing, nothing is drawn).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/rect.h"

namespace platform {

class DebugGuiDraw {
 public:
  struct Control {
    Rect rect;  // screen pixels, y up
    std::string text;
    bool button = false;
  };

  static void BeginPass();
  static void EndPass();
  static void Label(std::string_view text);
  static bool Button(std::string_view text);

  // The controls of the last finished pass, and how many passes have finished.
  static const std::vector<Control>& LastPass();
  static std::int64_t PassCount();
  // The height of one control row on the current screen.
  static float RowHeight();
};

}  // namespace platform
