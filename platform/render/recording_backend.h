// A render backend for tests: records what it is asked to draw, draws nothing.
#pragma once

#include <vector>

#include "platform/render/render_backend.h"

namespace platform {

// Copies every view, mesh draw and primitive batch into public lists that a test can read after
// the frame. The lists hold one frame only, since BeginFrame empties them, while the frames
// counter keeps running.
class RecordingBackend final : public IRenderBackend {
 public:
  struct Primitives {
    PrimitiveKind kind;
    std::vector<ColorVertex> vertices;
    Matrix4x4 transform;
    ScissorRect scissor;
    bool depthTest;
    int view;  // the view set when it was drawn (-1: none yet)
  };
  struct View {
    ViewSetup setup;
    std::vector<MeshDraw> meshes;  // in draw order
  };

  void BeginFrame(int w, int h, const Color&) override {
    views.clear();
    primitives.clear();
    width = w;
    height = h;
    ++frames;
  }
  void SetView(const ViewSetup& view) override { views.push_back({view, {}}); }
  void DrawMeshes(std::span<const MeshDraw> draws) override {
    // Meshes drawn before any SetView get a default view, so back() always has an element to refer
    // to.
    if (views.empty()) views.push_back({});
    views.back().meshes.insert(views.back().meshes.end(), draws.begin(), draws.end());
  }
  void DrawPrimitives(PrimitiveKind kind, std::span<const ColorVertex> vertices,
                      const Matrix4x4& transform, const ScissorRect& scissor,
                      bool depthTest) override {
    // The vertices are copied because the span points into caller storage, which SceneRenderer
    // refills for its next batch. The view index is the latest one: with two views recorded it is
    // 1.
    primitives.push_back({kind,
                          {vertices.begin(), vertices.end()},
                          transform,
                          scissor,
                          depthTest,
                          static_cast<int>(views.size()) - 1});
  }
  void EndFrame() override {}
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  RenderStats Stats() const override { return {}; }

  std::vector<View> views;
  std::vector<Primitives> primitives;
  int width = 0, height = 0, frames = 0;
};

}  // namespace platform
