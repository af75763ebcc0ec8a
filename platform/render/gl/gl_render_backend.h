// OpenGL 3.3 core render backend.
//
// Create() needs a current GL context (made by the window) and its loader; it fails with the
// driver's words when an entry point is missing or a shader does not compile or link. Meshes are
// kept on the GPU per Mesh, uploaded again when their Version() changes and freed at the end of
// the first frame after the mesh itself is gone. One draw call per mesh item and per 2D batch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_api.h"
#include "platform/render/render_backend.h"

namespace platform::gl {

class GlRenderBackend final : public IRenderBackend {
 public:
  static std::unique_ptr<GlRenderBackend> Create(ProcLoader loader, std::string& error);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void BeginFrame(int width, int height, const Color& clear) override;
  void SetView(const ViewSetup& view) override;
  void DrawMeshes(std::span<const MeshDraw> draws) override;
  void DrawPrimitives(PrimitiveKind kind, std::span<const ColorVertex> vertices,
                      const Matrix4x4& transform, const ScissorRect& scissor,
                      bool depthTest) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  RenderStats Stats() const override { return _last; }

  // Compiles and links a program; 0 with the driver's log in `error` on failure.
  unsigned BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
  // Waits until the GPU has drawn everything asked so far (timing).
  void Finish() { _gl.Finish(); }
  // "renderer | version" of the driver.
  std::string DriverName() const;

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    std::uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<std::size_t, GLsizei>> subMeshes;  // (byte offset, index count)
  };

  GlRenderBackend() = default;
  bool Init(ProcLoader loader, std::string& error);
  const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  void Release(GpuMesh& gpu);
  void ApplyScissor(const ScissorRect& scissor);

  struct MeshProgram {
    GLuint program = 0;
    struct {
      GLint viewProj, model, normal, color, grill, lightDir, lightColor, ambient, fill, wobble,
          origin, hasUv;
    } u{};
  };
  // Binds the program and gives it the view's uniforms (once per program and DrawMeshes).
  void UseMeshProgram(const MeshProgram& program);

  Api _gl;
  MeshProgram _solid, _liquid;
  const MeshProgram* _current = nullptr;
  GLuint _flatProgram = 0;
  GLuint _flatVao = 0, _flatVbo = 0;
  GLint _flatTransform = -1;
  std::unordered_map<const Mesh*, GpuMesh> _meshes;
  std::vector<float> _scratch;
  std::vector<std::uint32_t> _indices;
  ViewSetup _view;
  int _width = 1, _height = 1;
  RenderStats _frame, _last;
};

}  // namespace platform::gl
