/*
 * Turns text into coloured triangles by letting stb_easy_font write quads into a scratch buffer,
 * then scaling, flipping and splitting them. Measure and Append clean the text and round the scale
 * the same way, so measured sizes match what is drawn.
 */
#include "platform/render/text_mesher.h"

#include <algorithm>
#include <cmath>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

// The font's capitals are 7 units tall and its lines 12 apart.
constexpr float kCapUnits = 7.0f;
constexpr float kLineUnits = 12.0f;
constexpr std::size_t kMaxChars = 4096;

// Cuts the text to kMaxChars bytes, which also bounds the quad buffer. The cast to unsigned makes
// bytes above 127 compare as large values rather than negative ones.
std::string Printable(std::string_view text) {
  std::string s(text.substr(0, kMaxChars));
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c != '\n' && (u < 32 || u > 126)) c = '?';
  }
  return s;
}

// Must match the 16-byte vertex that stb_easy_font writes: three floats, then four colour bytes.
struct EasyVertex {
  float x, y, z;
  unsigned char rgba[4];
};

}  // namespace

Vector2 TextMesher::Measure(std::string_view text, float size) {
  std::string s = Printable(text);
  if (s.empty()) return {0.0f, 0.0f};
  const float scale = std::max(1.0f, std::round(std::max(size, 0.0f) / kCapUnits));
  const int lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
  // The last line counts only its capitals: two lines at size 14 (scale 2) are (12 + 7) * 2 = 38
  // pixels tall.
  return {static_cast<float>(stb_easy_font_width(s.data())) * scale,
          (static_cast<float>(lines - 1) * kLineUnits + kCapUnits) * scale};
}

int TextMesher::Append(std::string_view text, Vector2 topLeft, float size, const Color& color,
                       std::vector<ColorVertex>& out) {
  std::string s = Printable(text);
  if (s.empty() || !(size > 0.0f)) return 0;
  // A character takes 270 bytes of quads on average and never more than 1 KiB.
  static std::vector<EasyVertex> quads;
  quads.resize(s.size() * 1024 / sizeof(EasyVertex) + 4);
  unsigned char rgba[4] = {255, 255, 255, 255};
  const int quadCount = stb_easy_font_print(0.0f, 0.0f, s.data(), rgba, quads.data(),
                                            static_cast<int>(quads.size() * sizeof(EasyVertex)));
  // Whole-pixel units keep the font's strokes even.
  const float scale = std::max(1.0f, std::round(size / kCapUnits));
  const Color32 c(color);
  const std::size_t before = out.size();
  out.reserve(before + static_cast<std::size_t>(quadCount) * 6);
  // The font's y grows downwards and the output's upwards, so y is subtracted from the top edge.
  auto at = [&](const EasyVertex& v) {
    return ColorVertex{topLeft.x + v.x * scale, topLeft.y - v.y * scale, 0.0f, c};
  };
  for (int q = 0; q < quadCount; ++q) {
    const EasyVertex* v = &quads[static_cast<std::size_t>(q) * 4];
    out.push_back(at(v[0]));
    out.push_back(at(v[1]));
    out.push_back(at(v[2]));
    out.push_back(at(v[0]));
    out.push_back(at(v[2]));
    out.push_back(at(v[3]));
  }
  return static_cast<int>(out.size() - before);
}

}  // namespace platform
