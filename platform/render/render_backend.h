// Render backend: the GPU side of drawing, fed with plain draw items.
//
// SceneRenderer (cameras, meshes, particles, lines) and the canvas renderer (UI) turn the scene
// into these items; a backend (OpenGL in render/gl/) draws them. A mesh is drawn from its shared
// pointer: the backend uploads it the first time it sees it and again only when its Version()
// changed, and forgets it once the mesh is gone. Screen-space vertices are pixels, y up, origin
// bottom left. ReadPixels gives RGBA rows from the top.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh.h"

namespace platform {

// What a surface looks like, read by property name from its material and property block.
struct SurfaceParams {
  Color color = Color::White;  // "_Color" times "_TintColor"
  float alpha = 1.0f;          // colour alpha times (1 − "_Transparency")
  float grillPower = 0.0f;     // "_GrillPower": 0 raw … 1 browned
  bool hasFill = false;        // "_FillAmount" set: a liquid cut at a (tilted) level
  float fillAmount = 0.0f;
  float wobbleX = 0.0f;  // "_WobbleX", "_WobbleZ": the level's tilt
  float wobbleZ = 0.0f;
  bool Transparent() const { return alpha < 0.999f; }
};

struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  int subMesh = 0;
  Matrix4x4 model;
  Vector3 origin;  // the object's world position (the fill level is measured from it)
  SurfaceParams surface;
  float sortDistance = 0.0f;  // to the camera, for back-to-front transparent drawing
};

struct ColorVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  Color32 color;
};

// A camera's view: where it draws on the target and how it sees the world.
struct ViewSetup {
  int viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;
  Matrix4x4 viewProjection = Matrix4x4::Identity;
  Vector3 eye;                                 // the camera's world position
  Vector3 lightDirection{0.3f, -1.0f, 0.45f};  // the way the light travels
  Color lightColor{0.85f, 0.85f, 0.8f, 1.0f};
  Color ambient{0.4f, 0.42f, 0.45f, 1.0f};
};

// Pixel clip rectangle of a 2D batch (inactive: nothing clipped).
struct ScissorRect {
  bool active = false;
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const ScissorRect&, const ScissorRect&) = default;
};

enum class PrimitiveKind { kTriangles, kLines };

struct RenderStats {
  int drawCalls = 0;
  long long triangles = 0;
  int meshUploads = 0;
  int cachedMeshes = 0;
};

class IRenderBackend {
 public:
  virtual ~IRenderBackend() = default;

  // Starts a frame on a target of width × height pixels, cleared to `clear`.
  virtual void BeginFrame(int width, int height, const Color& clear) = 0;
  // Sets the camera view for the following mesh and world-space draws; clears depth.
  virtual void SetView(const ViewSetup& view) = 0;
  // Lit meshes, one draw call each; transparent ones blend and do not write depth.
  virtual void DrawMeshes(std::span<const MeshDraw> draws) = 0;
  // Unlit coloured primitives through `transform` (the view for world items, a pixel
  // projection for screen items); blended, depth-tested only when asked.
  virtual void DrawPrimitives(PrimitiveKind kind, std::span<const ColorVertex> vertices,
                              const Matrix4x4& transform, const ScissorRect& scissor,
                              bool depthTest) = 0;
  virtual void EndFrame() = 0;

  // The last frame's pixels (RGBA, top row first); false when they cannot be read.
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Counters of the last finished frame.
  virtual RenderStats Stats() const = 0;
};

// Pixel projection of a width × height target (x right, y up, origin bottom left).
Matrix4x4 ScreenProjection(int width, int height);

}  // namespace platform
