// Text as coloured triangles in the built-in bitmap-style font (stb_easy_font, compiled in).
//
// Printable ASCII only: other bytes show as '?'; '\n' starts a new line. Sizes are the pixel
// height of a line of capitals; the font is monospace-free and ~0.5 em wide per character.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/render_backend.h"

namespace platform {

class TextMesher {
 public:
  // Width and height in pixels of `text` at `size`.
  static Vector2 Measure(std::string_view text, float size);
  // Appends `text` with its top-left corner at `topLeft` (pixels, y up); returns the triangles'
  // vertex count appended.
  static int Append(std::string_view text, Vector2 topLeft, float size, const Color& color,
                    std::vector<ColorVertex>& out);
};

}  // namespace platform
