// Canvas renderer: draws the UI canvases on top of the cameras' picture.
//
// Root canvases draw in sort order (ties in scene order); inside a canvas, objects draw
// depth-first (a parent under its children). Each active graphic draws its rectangle as seen on
// screen (world-space canvases through their camera) in its colour at its drawn alpha (colour
// alpha times the canvas-group alphas): images as quads, filled images as the part their fill
// method and amount show, texts in the built-in font (wrapped to their rectangle, aligned),
// raw images as quads. An enabled Mask clips everything below it to its screen rectangle
// (scissor); its own graphic shows unless ShowMaskGraphic is off. Consecutive graphics with the
// same clip go into one draw call.
#pragma once

#include <vector>

#include "platform/math/vector2.h"
#include "platform/render/render_backend.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Image;
class Text;

class CanvasRenderer {
 public:
  // The layout size the UI was made for: root screen-space canvases scale to fit it on screen.
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  // Sets every root screen-space canvas's scale factor for a width × height screen.
  static void FitCanvasScale(int width, int height);
  static float ScaleFor(int width, int height);

  // Draws every canvas (an overlay pass of SceneRenderer).
  void Draw(IRenderBackend& backend, int width, int height);

 private:
  struct Corners {
    Vector2 p[4];  // bottom-left, top-left, top-right, bottom-right on screen
    Vector2 At(float u, float v) const;
  };

  void DrawObject(const Canvas& canvas, const GameObject& object, ScissorRect clip);
  bool ScreenCorners(const Canvas& canvas, const GameObject& object, Corners& out) const;
  void EmitImage(const Image& image, const Corners& c, const Color32& color);
  void EmitText(const Text& text, const Corners& c, const Color32& color, const GameObject& object);
  void EmitQuad(const Corners& c, float u0, float v0, float u1, float v1, const Color32& color);
  void Flush(const ScissorRect& clip);

  IRenderBackend* _backend = nullptr;
  Matrix4x4 _projection;
  ScissorRect _batchClip;
  std::vector<ColorVertex> _batch;
  std::vector<Canvas*> _canvases;
  int _height = 1;
};

}  // namespace platform
