/*
 * Turns the element trees under the root canvases into coloured screen-space triangles and passes
 * them to the render backend. Draw gathers and sorts the canvases, DrawObject walks each tree, and
 * the Emit functions append vertices to the shared _batch. That batch lives on across objects and
 * canvases until the clip changes or the frame ends, so _batchClip must always describe the
 * triangles waiting in it. FitCanvasScale is a separate step that Draw does not run, so the caller
 * has to apply it when the screen size changes.
 */
#include "platform/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/mathf.h"
#include "platform/render/text_mesher.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265f;
// Capitals are about 0.7 of a font size.
constexpr float kCapHeight = 0.7f;

// An inactive rectangle means no limit, so the other one wins. Rectangles that don't meet give an
// active result of zero size, which Flush discards: x ranges 0..10 and 20..30 give x0 = 20, x1 =
// 10 and width 0.
ScissorRect Intersect(const ScissorRect& a, const ScissorRect& b) {
  if (!a.active) return b;
  if (!b.active) return a;
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width);
  const int y1 = std::min(a.y + a.height, b.y + b.height);
  return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where a ray from `from` (inside or on the unit square) in direction `d` leaves the square.
Vector2 SquareExit(Vector2 from, Vector2 d) {
  // Takes the nearest side that the ray is heading for: from (0.5, 0.5) along (1, 0), t is 0.5 and
  // the exit is (1, 0.5). Components below 1e-6 are skipped to avoid dividing by almost zero, and
  // a direction with neither component left returns the start point.
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1.0f - from.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1.0f - from.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
  if (t > 1e8f) t = 0.0f;
  return {Mathf::Clamp01(from.x + d.x * t), Mathf::Clamp01(from.y + d.y * t)};
}

// `d` turned by `angle` radians, clockwise on screen (y up) when asked.
Vector2 Turn(Vector2 d, float angle, bool clockwise) {
  // With y up a positive angle turns anticlockwise, hence the sign change: (0, 1) turned clockwise
  // by a quarter becomes (1, 0).
  const float a = clockwise ? -angle : angle;
  const float c = std::cos(a), s = std::sin(a);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Greedy wrapping: a word joins the line while the measured result fits maxWidth. A single word
// wider than that stays whole on its own line, and an empty paragraph still yields an empty line,
// so blank lines keep their height. The result holds at least one line, which EmitText relies on
// when it subtracts one from the count.
std::vector<std::string> WrapLines(const std::string& text, float size, float maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      std::size_t j = paragraph.find(' ', i);
      if (j == std::string::npos) j = paragraph.size();
      const std::string word = paragraph.substr(i, j - i);
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && TextMesher::Measure(candidate, size).x > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = j + 1;
    }
    lines.push_back(line);
    // The limit is tested between paragraphs, so one long paragraph can still pass 64 lines.
    if (end >= text.size() || lines.size() > 64) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Blends along the bottom and top edges by u, then between them by v, so partial fills follow a
// rotated or tilted rectangle too.
Vector2 CanvasRenderer::Corners::At(float u, float v) const {
  const Vector2 bottom = p[0] + (p[3] - p[0]) * u;
  const Vector2 top = p[1] + (p[2] - p[1]) * u;
  return bottom + (top - bottom) * v;
}

float CanvasRenderer::ScaleFor(int width, int height) {
  // A factor of 0 would be rejected by SetScaleFactor with an error, so a screen without size gets
  // 1.
  if (width <= 0 || height <= 0) return 1.0f;
  return std::min(static_cast<float>(width) / REFERENCE_WIDTH,
                  static_cast<float>(height) / REFERENCE_HEIGHT);
}

void CanvasRenderer::FitCanvasScale(int width, int height) {
  const float scale = ScaleFor(width, height);
  for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>(true)) {
    if (canvas->GetRenderMode() == RenderMode::kWorldSpace || !canvas->IsRootCanvas()) continue;
    // The same screen size gives the same float, so the exact comparison skips canvases that are
    // already fitted. Refresh then applies a new factor to the root at once.
    if (canvas->ScaleFactor() != scale) {
      canvas->SetScaleFactor(scale);
      canvas->Refresh();
    }
  }
}

void CanvasRenderer::Draw(IRenderBackend& backend, int width, int height) {
  _backend = &backend;
  _height = height;
  _projection = ScreenProjection(width, height);
  _batch.clear();
  _batchClip = {};
  _canvases = GameObject::FindObjectsOfType<Canvas>();
  std::erase_if(_canvases,
                [](Canvas* c) { return !c->IsActiveAndEnabled() || !c->IsRootCanvas(); });
  // The stable sort keeps canvases of equal order in the order they were found.
  std::stable_sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortOrder() < b->SortOrder();
  });
  for (Canvas* canvas : _canvases) {
    canvas->Refresh();
    DrawObject(*canvas, canvas->GetGameObject(), {});
  }
  // No clip change follows the last graphics, so they have to be sent here.
  Flush(_batchClip);
  _backend = nullptr;
}

// Without an event camera the world x, y are already pixels. One corner at or behind the camera
// rejects the whole element, and `out` may then be partly written, so use it only after a true
// result.
bool CanvasRenderer::ScreenCorners(const Canvas& canvas, const GameObject& object,
                                   Corners& out) const {
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt) return false;
  const auto world = rt->GetWorldCorners();
  const Camera* camera = canvas.EventCamera();
  for (int i = 0; i < 4; ++i) {
    if (camera) {
      const Vector3 s = camera->WorldToScreenPoint(world[static_cast<std::size_t>(i)]);
      if (s.z <= 0.0f) return false;  // behind the camera
      out.p[i] = {s.x, s.y};
    } else {
      out.p[i] = {world[static_cast<std::size_t>(i)].x, world[static_cast<std::size_t>(i)].y};
    }
  }
  return true;
}

// The clip is passed by value, so a mask narrows it for its own descendants and not for its
// siblings. An object without a RectTransform draws nothing itself, but its children are still
// visited unless it is a mask.
void CanvasRenderer::DrawObject(const Canvas& canvas, const GameObject& object, ScissorRect clip) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const Mask* mask = object.GetComponent<Mask>();
  const bool masking = mask && mask->Enabled();
  Corners corners;
  const bool placed = ScreenCorners(canvas, object, corners);
  if (!masking || mask->ShowMaskGraphic()) {
    const Graphic* graphic = object.GetComponent<Graphic>();
    if (graphic && graphic->Enabled() && placed) {
      const float alpha = graphic->DrawnAlpha();
      // 0.002 × 255 is about 0.5, so anything fainter would hardly show in an 8-bit channel.
      if (alpha > 0.002f) {
        Color c = graphic->GetColor();
        c.a = Mathf::Clamp01(alpha);
        const Color32 color(c);
        // The waiting triangles belong to the old clip and must go out with it before the new one
        // is recorded.
        if (_batchClip != clip) {
          Flush(_batchClip);
          _batchClip = clip;
        }
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
          EmitImage(*image, corners, color);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
          EmitText(*text, corners, color, object);
        } else {
          EmitQuad(corners, 0, 0, 1, 1, color);
        }
      }
    }
  }
  if (masking) {
    if (!placed) return;  // a mask off screen hides everything below it
    // The scissor is the upright box around the corners, even for a rotated mask. Rounding
    // outwards keeps partly covered pixels: x from 440.3 to 639.6 gives ix = 440 and width 200.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2& p : corners.p) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    clip = Intersect(clip, {true, ix, iy, static_cast<int>(std::ceil(x1)) - ix,
                            static_cast<int>(std::ceil(y1)) - iy});
  }
  const Transform& t = object.GetTransform();
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    DrawObject(canvas, t.GetChild(i)->GetGameObject(), clip);
  }
}

void CanvasRenderer::EmitQuad(const Corners& c, float u0, float v0, float u1, float v1,
                              const Color32& color) {
  // Two triangles share the diagonal from a to cc, which makes six vertices per quad.
  const Vector2 a = c.At(u0, v0), b = c.At(u1, v0), cc = c.At(u1, v1), d = c.At(u0, v1);
  for (const Vector2& p : {a, b, cc, a, cc, d}) _batch.push_back({p.x, p.y, 0.0f, color});
}

void CanvasRenderer::EmitImage(const Image& image, const Corners& c, const Color32& color) {
  if (image.GetType() != Image::Type::kFilled) {
    EmitQuad(c, 0, 0, 1, 1, color);
    return;
  }
  const float amount = image.FillAmount();
  if (amount <= 0.0f) return;
  const int origin = image.FillOrigin();
  switch (image.GetFillMethod()) {
    case Image::FillMethod::kHorizontal:
      if (origin == 1) {
        EmitQuad(c, 1.0f - amount, 0, 1, 1, color);
      } else {
        EmitQuad(c, 0, 0, amount, 1, color);
      }
      return;
    case Image::FillMethod::kVertical:
      if (origin == 1) {
        EmitQuad(c, 0, 1.0f - amount, 1, 1, color);
      } else {
        EmitQuad(c, 0, 0, 1, amount, color);
      }
      return;
    default:
      break;
  }
  // Radial fills: a fan around the pivot, swept from the origin's start direction.
  static const Vector2 k90Pivot[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Start directions are written for clockwise sweeps: origin 0 pivots at the bottom left, starts
  // upwards and ends pointing right.
  static const Vector2 k90Start[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  static const Vector2 k180Pivot[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
  static const Vector2 k180Start[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
  static const Vector2 k360Start[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  // The second modulo brings negative origins into range: -1 becomes 3.
  const int o = ((origin % 4) + 4) % 4;
  const bool clockwise = image.FillClockwise();
  Vector2 pivot{0.5f, 0.5f}, start;
  float sweep = 2.0f * kPi;
  if (image.GetFillMethod() == Image::FillMethod::kRadial90) {
    pivot = k90Pivot[o];
    start = k90Start[o];
    sweep = 0.5f * kPi;
    // An anticlockwise sweep begins at the other end of the same sector, so a full amount covers
    // the same area either way.
    if (!clockwise) start = Turn(start, sweep, true);
  } else if (image.GetFillMethod() == Image::FillMethod::kRadial180) {
    pivot = k180Pivot[o];
    start = k180Start[o];
    sweep = kPi;
    if (!clockwise) start = Turn(start, sweep, true);
  } else {
    start = k360Start[o];
  }
  const float total = sweep * amount;
  // A full turn uses 64 triangles and a quarter turn 16, with never fewer than two.
  const int steps = std::max(2, static_cast<int>(std::ceil(64.0f * total / (2.0f * kPi))));
  const Vector2 centre = c.At(pivot.x, pivot.y);
  Vector2 previous = SquareExit(pivot, start);
  for (int i = 1; i <= steps; ++i) {
    const Vector2 d =
        Turn(start, total * static_cast<float>(i) / static_cast<float>(steps), clockwise);
    const Vector2 next = SquareExit(pivot, d);
    const Vector2 a = c.At(previous.x, previous.y), b = c.At(next.x, next.y);
    for (const Vector2& p : {centre, a, b}) _batch.push_back({p.x, p.y, 0.0f, color});
    previous = next;
  }
}

void CanvasRenderer::EmitText(const Text& text, const Corners& c, const Color32& color,
                              const GameObject& object) {
  if (text.GetText().empty()) return;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector2& p : c.p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // unit is screen pixels per layout unit: a rectangle 200 high that covers 100 pixels gives 0.5,
  // and font size 40 then gives capitals of 40 × 0.5 × 0.7 = 14 pixels.
  const float localHeight = rt ? rt->Height() : 0.0f;
  float unit = localHeight > 0.0f ? (y1 - y0) / localHeight : object.GetTransform().LossyScale().y;
  if (!(unit > 0.0f)) unit = 1.0f;
  const float size = static_cast<float>(text.FontSize()) * unit * kCapHeight;
  if (size < 1.0f) return;
  const std::vector<std::string> lines = WrapLines(text.GetText(), size, std::max(x1 - x0, size));
  // 12/7 of the capital height is 1.2 font sizes: capitals of 14 pixels step by 24.
  const float lineStep = size * 12.0f / 7.0f;
  const float blockHeight = size + lineStep * static_cast<float>(lines.size() - 1);
  // Centres the block vertically; three lines of 14 pixel capitals take 14 + 2 × 24 = 62 pixels.
  float top = (y0 + y1) * 0.5f + blockHeight * 0.5f;
  const Color colour(color);
  for (const std::string& line : lines) {
    const float w = TextMesher::Measure(line, size).x;
    float left = x0;
    if (text.GetAlignment() == Text::Alignment::kCenter) left = (x0 + x1 - w) * 0.5f;
    if (text.GetAlignment() == Text::Alignment::kRight) left = x1 - w;
    TextMesher::Append(line, {std::round(left), std::round(top)}, size, colour, _batch);
    top -= lineStep;
  }
}

// Triangles under an empty clip are dropped without a draw call, but the batch is cleared either
// way so that they can't leak into the next clip.
void CanvasRenderer::Flush(const ScissorRect& clip) {
  if (_batch.empty()) return;
  if (!clip.active || (clip.width > 0 && clip.height > 0)) {
    _backend->DrawPrimitives(PrimitiveKind::kTriangles, _batch, _projection, clip, false);
  }
  _batch.clear();
}

}  // namespace platform
