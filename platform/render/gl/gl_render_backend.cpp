/*
 * Draws meshes and flat coloured primitives through OpenGL, keeping a GPU copy of each mesh it has
 * drawn. Init loads the entry points and builds the programs; after that a frame runs BeginFrame,
 * then SetView and draw calls for each view, then EndFrame. SetView only stores the camera and
 * light data, and DrawMeshes sends them to whichever mesh program it switches to. Mesh copies are
 * refreshed on drawing when the mesh's version changes and freed in EndFrame once the mesh is
 * gone. The draw calls put back the blend, depth-write and scissor state they change, so they can
 * be mixed freely.
 */
#include "platform/render/gl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log/log.h"

namespace platform::gl {

namespace {

// Lit per vertex (one directional light and ambient): fragments stay cheap on a software
// rasteriser.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform float uGrill;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(uNormal * aNormal);
  vLight = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
  vec3 base = uColor.rgb * aColor.rgb;
  base = mix(base, base * vec3(0.42, 0.25, 0.12), uGrill * 0.9);
  vColor = vec4(base, uColor.a * aColor.a);
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Compiled twice: with LIQUID for surfaces cut at a fill level (their discard turns the early
// depth test off, so solid surfaces get the variant without it).
const char* kMeshFragmentBody = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uFill;
uniform vec2 uWobble;
uniform vec3 uOrigin;
uniform int uHasUv;
out vec4 fragColor;
void main() {
  vec3 base = vColor.rgb;
  vec3 light = vLight;
#ifdef LIQUID
  // The level is a plane through the object's origin, tilted by the wobble; through the cut the
  // inside shows as the liquid's surface.
  vec3 rel = vWorld - uOrigin;
  if (rel.y + rel.x * uWobble.x + rel.z * uWobble.y + uFill > 0.0) discard;
  if (!gl_FrontFacing) {
    vec3 up = normalize(vec3(-uWobble.x, 1.0, -uWobble.y));
    light = uAmbient + uLightColor * max(dot(up, -uLightDir), 0.0);
    base = mix(base, vec3(1.0), 0.2);
  }
#endif
  if (uHasUv == 1) {
    // Soft grain from the texture coordinates (cut faces carry their own).
    base *= 0.96 + 0.04 * abs(fract(vUv.x * 3.0 + vUv.y * 3.0) * 2.0 - 1.0);
  }
  fragColor = vec4(base * light, vColor.a);
}
)";

// Positions reach clip space through a single matrix, so the caller's transform decides whether
// the vertices are in world or screen coordinates.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uTransform;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Row-major Matrix4x4 to GL's column-major floats.
void ToColumnMajor(const Matrix4x4& m, float out[16]) {
  // Element m[0][3] goes to out[3 * 4 + 0] = out[12], the first float of GL's fourth column.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[r][c];
}

std::string ShaderLog(const Api& gl, GLuint shader) {
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null and is 0 when there is no log; one character
  // at least keeps the buffer valid, and the loop below trims the padding.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  gl.GetShaderInfoLog(shader, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Area-weighted normals for meshes that bring none.
void ComputeNormals(const Mesh& mesh, std::vector<Vector3>& normals) {
  const auto& v = mesh.Vertices();
  normals.assign(v.size(), Vector3::Zero);
  for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
    const auto& idx = mesh.GetIndices(sub);
    // Stopping at i + 2 ignores an incomplete triangle at the end of the list.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      // The cross product is twice as long as the triangle's area, so summing it before
      // normalising gives larger faces more weight at a shared vertex.
      const Vector3 n = Vector3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
      normals[idx[i]] = normals[idx[i]] + n;
      normals[idx[i + 1]] = normals[idx[i + 1]] + n;
      normals[idx[i + 2]] = normals[idx[i + 2]] + n;
    }
  }
  for (Vector3& n : normals) n = n.Normalized();
}

// Position 3, normal 3, uv 2 floats, then 4 colour bytes.
constexpr GLsizei kMeshStride = 9 * sizeof(float);

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(ProcLoader loader, std::string& error) {
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  // On failure the partly built backend is destroyed here, and its destructor frees what Init had
  // already created; the reason stays in `error`.
  if (!backend->Init(loader, error)) return nullptr;
  return backend;
}

bool GlRenderBackend::Init(ProcLoader loader, std::string& error) {
  if (!_gl.Load(loader, error)) return false;
  for (bool liquid : {false, true}) {
    // GLSL wants #version ahead of everything else, so the define goes between it and the shared
    // body.
    const std::string fragment = std::string("#version 330 core\n") +
                                 (liquid ? "#define LIQUID 1\n" : "") + kMeshFragmentBody;
    MeshProgram& p = liquid ? _liquid : _solid;
    p.program = BuildProgram(kMeshVertex, fragment.c_str(), error);
    if (!p.program) return false;
    auto u = [&](const char* name) { return _gl.GetUniformLocation(p.program, name); };
    // Values are matched by position, so this order must follow the fields of the struct. The
    // solid variant never uses uFill, uWobble or uOrigin; their location is then -1, which GL
    // ignores when a uniform is set.
    p.u = {u("uViewProj"), u("uModel"),    u("uNormal"),     u("uColor"),
           u("uGrill"),    u("uLightDir"), u("uLightColor"), u("uAmbient"),
           u("uFill"),     u("uWobble"),   u("uOrigin"),     u("uHasUv")};
  }
  _flatProgram = BuildProgram(kFlatVertex, kFlatFragment, error);
  if (!_flatProgram) return false;
  _flatTransform = _gl.GetUniformLocation(_flatProgram, "uTransform");
  _gl.GenVertexArrays(1, &_flatVao);
  _gl.GenBuffers(1, &_flatVbo);
  // The vertex array records the attribute layout and the buffer it reads, so DrawPrimitives only
  // has to refill _flatVbo.
  _gl.BindVertexArray(_flatVao);
  _gl.BindBuffer(GL_ARRAY_BUFFER, _flatVbo);
  _gl.EnableVertexAttribArray(0);
  _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), nullptr);
  _gl.EnableVertexAttribArray(1);
  // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
  _gl.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ColorVertex),
                          reinterpret_cast<const void*>(offsetof(ColorVertex, color)));
  _gl.BindVertexArray(0);
  if (const GLenum e = _gl.GetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

GlRenderBackend::~GlRenderBackend() {
  if (!_gl.DeleteBuffers) return;  // never initialised
  for (auto& [key, gpu] : _meshes) Release(gpu);
  if (_flatVbo) _gl.DeleteBuffers(1, &_flatVbo);
  if (_flatVao) _gl.DeleteVertexArrays(1, &_flatVao);
  if (_solid.program) _gl.DeleteProgram(_solid.program);
  if (_liquid.program) _gl.DeleteProgram(_liquid.program);
  if (_flatProgram) _gl.DeleteProgram(_flatProgram);
}

// Returns 0 with the driver's log in `error` when either shader fails to compile or the link
// fails, deleting whatever was made up to that point.
unsigned GlRenderBackend::BuildProgram(const char* vertexSource, const char* fragmentSource,
                                       std::string& error) {
  auto compile = [&](GLenum kind, const char* source) -> GLuint {
    GLuint shader = _gl.CreateShader(kind);
    _gl.ShaderSource(shader, 1, &source, nullptr);
    _gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
              " shader failed to compile: " + ShaderLog(_gl, shader);
      _gl.DeleteShader(shader);
      return 0;
    }
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    _gl.DeleteShader(vs);
    return 0;
  }
  const GLuint program = _gl.CreateProgram();
  _gl.AttachShader(program, vs);
  _gl.AttachShader(program, fs);
  _gl.LinkProgram(program);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  _gl.DeleteShader(vs);
  _gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  _gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    _gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    _gl.GetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    error = "shader program failed to link: " + log;
    _gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

std::string GlRenderBackend::DriverName() const {
  auto text = [this](GLenum name) {
    const GLubyte* s = _gl.GetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + " | " + text(GL_VERSION);
}

void GlRenderBackend::BeginFrame(int width, int height, const Color& clear) {
  // A zero-sized window still gets a 1 by 1 viewport, and ReadPixels later takes its size from
  // these values.
  _width = std::max(width, 1);
  _height = std::max(height, 1);
  _frame = {};
  // Clear obeys both the scissor box and the depth mask, so either one left over from earlier
  // would leave part of the frame uncleared.
  _gl.Disable(GL_SCISSOR_TEST);
  _gl.Viewport(0, 0, _width, _height);
  _gl.ClearColor(clear.r, clear.g, clear.b, 1.0f);
  _gl.DepthMask(GL_TRUE);
  _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Meshes wind their front faces clockwise (a left-handed world seen unmirrored).
  _gl.FrontFace(GL_CW);
  _gl.CullFace(GL_BACK);
  _gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  _gl.DepthFunc(GL_LEQUAL);
}

void GlRenderBackend::SetView(const ViewSetup& view) {
  _view = view;
  _gl.Disable(GL_SCISSOR_TEST);
  _gl.Viewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
  // Clear ignores the viewport but respects the scissor, so the box confines the depth clear to
  // this view. Colour is kept, which lets a later view draw over an earlier one.
  _gl.Enable(GL_SCISSOR_TEST);
  _gl.Scissor(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
  _gl.DepthMask(GL_TRUE);
  _gl.Clear(GL_DEPTH_BUFFER_BIT);
  _gl.Disable(GL_SCISSOR_TEST);
}

void GlRenderBackend::Release(GpuMesh& gpu) {
  if (gpu.ebo) _gl.DeleteBuffers(1, &gpu.ebo);
  if (gpu.vbo) _gl.DeleteBuffers(1, &gpu.vbo);
  if (gpu.vao) _gl.DeleteVertexArrays(1, &gpu.vao);
  gpu.vao = gpu.vbo = gpu.ebo = 0;
}

// Returns the GPU copy of the mesh, rebuilding it only if it is new or changed. Vertices are
// interleaved in one buffer, and the submeshes share one index buffer, each remembered as a byte
// offset and a count.
const GlRenderBackend::GpuMesh* GlRenderBackend::Upload(const std::shared_ptr<const Mesh>& mesh) {
  GpuMesh& gpu = _meshes[mesh.get()];
  const auto held = gpu.mesh.lock();
  // The cache key is a bare address, which a new mesh could take over from a dead one; comparing
  // the weak reference as well as the version catches that.
  if (gpu.vao && held == mesh && gpu.version == mesh->Version()) return &gpu;
  if (!gpu.vao) {
    _gl.GenVertexArrays(1, &gpu.vao);
    _gl.GenBuffers(1, &gpu.vbo);
    _gl.GenBuffers(1, &gpu.ebo);
  }
  gpu.mesh = mesh;
  gpu.version = mesh->Version();
  ++_frame.meshUploads;

  const auto& v = mesh->Vertices();
  static thread_local std::vector<Vector3> computed;
  const std::vector<Vector3>* normals = &mesh->Normals();
  // A normal list of the wrong length counts as absent too, since indexing it by vertex would run
  // past its end.
  if (normals->size() != v.size()) {
    ComputeNormals(*mesh, computed);
    normals = &computed;
  }
  const auto& uv = mesh->Uv();
  const auto& colors = mesh->Colors32();
  // Nine floats per vertex: vertex 2 starts at float 18, byte 72. The ninth slot holds four raw
  // colour bytes, not a number, and attribute 3 reads it as bytes.
  _scratch.resize(v.size() * 9);
  for (std::size_t i = 0; i < v.size(); ++i) {
    float* f = &_scratch[i * 9];
    f[0] = v[i].x, f[1] = v[i].y, f[2] = v[i].z;
    const Vector3& n = (*normals)[i];
    f[3] = n.x, f[4] = n.y, f[5] = n.z;
    f[6] = uv.size() == v.size() ? uv[i].x : 0.0f;
    f[7] = uv.size() == v.size() ? uv[i].y : 0.0f;
    const Color32 c = colors.size() == v.size() ? colors[i] : Color32(255, 255, 255, 255);
    std::memcpy(&f[8], &c, 4);
  }
  _indices.clear();
  gpu.subMeshes.clear();
  for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
    const auto& idx = mesh->GetIndices(sub);
    // The offset is in bytes, as DrawElements expects: a submesh that follows 6 indices starts at
    // 24.
    gpu.subMeshes.emplace_back(_indices.size() * sizeof(std::uint32_t),
                               static_cast<GLsizei>(idx.size()));
    _indices.insert(_indices.end(), idx.begin(), idx.end());
  }
  _gl.BindVertexArray(gpu.vao);
  _gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)),
                 _scratch.data(), GL_STATIC_DRAW);
  // The element buffer binding is part of the vertex array's state, so it has to be made while
  // gpu.vao is bound.
  _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)), _indices.data(),
                 GL_STATIC_DRAW);
  _gl.EnableVertexAttribArray(0);
  _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kMeshStride, nullptr);
  _gl.EnableVertexAttribArray(1);
  _gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kMeshStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
  _gl.EnableVertexAttribArray(2);
  _gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kMeshStride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
  _gl.EnableVertexAttribArray(3);
  _gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kMeshStride,
                          reinterpret_cast<const void*>(8 * sizeof(float)));
  _gl.BindVertexArray(0);
  return &gpu;
}

void GlRenderBackend::UseMeshProgram(const MeshProgram& p) {
  // Uniforms belong to a program, so the view's matrix and lights are sent again at each switch.
  // Draws grouped by solid and liquid therefore cost fewer uploads.
  if (_current == &p) return;
  _current = &p;
  _gl.UseProgram(p.program);
  float m[16];
  ToColumnMajor(_view.viewProjection, m);
  _gl.UniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, m);
  const Vector3 l = _view.lightDirection.Normalized();
  _gl.Uniform3f(p.u.lightDir, l.x, l.y, l.z);
  _gl.Uniform3f(p.u.lightColor, _view.lightColor.r, _view.lightColor.g, _view.lightColor.b);
  _gl.Uniform3f(p.u.ambient, _view.ambient.r, _view.ambient.g, _view.ambient.b);
}

// Draws in the order given, without sorting, so transparent surfaces blend correctly only if the
// caller has ordered them. Null meshes, submesh numbers out of range and empty submeshes are
// skipped.
void GlRenderBackend::DrawMeshes(std::span<const MeshDraw> draws) {
  if (draws.empty()) return;
  // Forgetting the program forces UseMeshProgram to send the view again, since SetView may have
  // changed it since the last batch.
  _current = nullptr;
  _gl.Enable(GL_DEPTH_TEST);
  bool blending = false;
  _gl.Disable(GL_BLEND);
  _gl.DepthMask(GL_TRUE);
  float m[16];
  for (const MeshDraw& d : draws) {
    if (!d.mesh) continue;
    const GpuMesh* gpu = Upload(d.mesh);
    if (d.subMesh < 0 || d.subMesh >= static_cast<int>(gpu->subMeshes.size())) continue;
    const auto [offset, count] = gpu->subMeshes[static_cast<std::size_t>(d.subMesh)];
    if (count == 0) continue;
    const SurfaceParams& s = d.surface;
    const MeshProgram& p = s.hasFill ? _liquid : _solid;
    // Must run before UseMeshProgram updates _current, or the switch would go unnoticed and
    // culling would keep its old setting.
    if (&p != _current) {
      // A liquid cut at its level shows its inside through the cut: both sides drawn.
      if (s.hasFill) {
        _gl.Disable(GL_CULL_FACE);
      } else {
        _gl.Enable(GL_CULL_FACE);
      }
    }
    UseMeshProgram(p);
    const bool blend = s.Transparent();
    if (blend != blending) {
      blending = blend;
      if (blend) {
        _gl.Enable(GL_BLEND);
        // Transparent surfaces are still tested against depth but do not write it, so they cannot
        // hide what is drawn behind them later.
        _gl.DepthMask(GL_FALSE);
      } else {
        _gl.Disable(GL_BLEND);
        _gl.DepthMask(GL_TRUE);
      }
    }
    ToColumnMajor(d.model, m);
    _gl.UniformMatrix4fv(p.u.model, 1, GL_FALSE, m);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale: with
    // x scaled by 2, a normal (1, 1, 0) becomes (0.5, 1, 0) before the shader normalises it.
    const Matrix4x4 nm = d.model.Inverse().Transpose();
    // Listed column by column, as GL reads it with transpose off.
    const float n3[9] = {nm.m[0][0], nm.m[1][0], nm.m[2][0], nm.m[0][1], nm.m[1][1],
                         nm.m[2][1], nm.m[0][2], nm.m[1][2], nm.m[2][2]};
    _gl.UniformMatrix3fv(p.u.normal, 1, GL_FALSE, n3);
    _gl.Uniform4f(p.u.color, s.color.r, s.color.g, s.color.b, s.alpha);
    _gl.Uniform1f(p.u.grill, s.grillPower);
    if (s.hasFill) {
      _gl.Uniform1f(p.u.fill, s.fillAmount);
      _gl.Uniform2f(p.u.wobble, s.wobbleX, s.wobbleZ);
      _gl.Uniform3f(p.u.origin, d.origin.x, d.origin.y, d.origin.z);
    }
    _gl.Uniform1i(p.u.hasUv, d.mesh->Uv().empty() ? 0 : 1);
    _gl.BindVertexArray(gpu->vao);
    _gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
    ++_frame.drawCalls;
    _frame.triangles += count / 3;
  }
  _gl.BindVertexArray(0);
  _gl.Disable(GL_BLEND);
  _gl.Disable(GL_CULL_FACE);
  _gl.DepthMask(GL_TRUE);
  _current = nullptr;
}

void GlRenderBackend::ApplyScissor(const ScissorRect& scissor) {
  if (!scissor.active) {
    _gl.Disable(GL_SCISSOR_TEST);
    return;
  }
  _gl.Enable(GL_SCISSOR_TEST);
  // GL rejects a negative size, so it is clamped to 0, an empty box in which nothing is drawn.
  _gl.Scissor(scissor.x, scissor.y, std::max(scissor.width, 0), std::max(scissor.height, 0));
}

void GlRenderBackend::DrawPrimitives(PrimitiveKind kind, std::span<const ColorVertex> vertices,
                                     const Matrix4x4& transform, const ScissorRect& scissor,
                                     bool depthTest) {
  if (vertices.empty()) return;
  _gl.UseProgram(_flatProgram);
  float m[16];
  ToColumnMajor(transform, m);
  _gl.UniformMatrix4fv(_flatTransform, 1, GL_FALSE, m);
  if (depthTest) {
    _gl.Enable(GL_DEPTH_TEST);
  } else {
    _gl.Disable(GL_DEPTH_TEST);
  }
  // These primitives never write depth, even when tested against it, so they leave no trace for
  // later draws to collide with.
  _gl.DepthMask(GL_FALSE);
  _gl.Enable(GL_BLEND);
  ApplyScissor(scissor);
  _gl.BindVertexArray(_flatVao);
  // Unlike the element buffer, the array buffer binding is not kept in the vertex array, so
  // BufferData needs it set here.
  _gl.BindBuffer(GL_ARRAY_BUFFER, _flatVbo);
  // Orphan and refill: the driver keeps the previous contents for draws still in flight.
  _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
  const GLsizei count = static_cast<GLsizei>(vertices.size());
  _gl.DrawArrays(kind == PrimitiveKind::kLines ? GL_LINES : GL_TRIANGLES, 0, count);
  _gl.BindVertexArray(0);
  ++_frame.drawCalls;
  if (kind == PrimitiveKind::kTriangles) _frame.triangles += count / 3;
  _gl.Disable(GL_SCISSOR_TEST);
  _gl.Disable(GL_BLEND);
  _gl.DepthMask(GL_TRUE);
}

void GlRenderBackend::EndFrame() {
  // Meshes whose last user let go since they were drawn.
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    // The cache holds meshes weakly and so never keeps one alive; its GL objects have to be
    // released before the entry is erased, as the handles are stored only there.
    if (it->second.mesh.expired()) {
      Release(it->second);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  _frame.cachedMeshes = static_cast<int>(_meshes.size());
  // The finished counters are copied out because BeginFrame resets _frame.
  _last = _frame;
  if (const GLenum e = _gl.GetError(); e != GL_NO_ERROR) {
    LogError("OpenGL error ", static_cast<unsigned>(e), " during the frame");
  }
}

// Reads the back buffer at the size given to BeginFrame, as RGBA rows from the top down. On a GL
// error it returns false with `rgba` already resized but its rows not flipped.
bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  width = _width;
  height = _height;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  _gl.ReadBuffer(GL_BACK);
  _gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (_gl.GetError() != GL_NO_ERROR) return false;
  // GL's rows start at the bottom.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> line(row);
  // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3, while
  // row 2 stays in place.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(line.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, line.data(), row);
  }
  return true;
}

}  // namespace platform::gl
