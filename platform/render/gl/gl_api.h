// The OpenGL 3.3 core entry points the backend uses, loaded at run time through the context's
// loader (no link-time dependency on a GL library).
#pragma once

#include <GL/glcorearb.h>

#include <string>

namespace platform::gl {

// Returns the address of a GL entry point of the current context, or null.
using ProcLoader = void* (*)(const char* name);

// One list drives both the members of Api and the lookups in Api::Load, so an entry point is added
// here once and the two cannot drift apart. X takes the pointer type and the name without its gl
// prefix: X(PFNGLCLEARPROC, Clear) becomes a member called Clear and a lookup of "glClear". Each
// row but the last needs its trailing backslash. Every row is mandatory, since one that the loader
// cannot find makes the whole load fail.
#define PLATFORM_GL_FUNCTIONS(X)                                 \
  X(PFNGLGETSTRINGPROC, GetString)                               \
  X(PFNGLGETERRORPROC, GetError)                                 \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
  X(PFNGLVIEWPORTPROC, Viewport)                                 \
  X(PFNGLSCISSORPROC, Scissor)                                   \
  X(PFNGLCLEARCOLORPROC, ClearColor)                             \
  X(PFNGLCLEARPROC, Clear)                                       \
  X(PFNGLENABLEPROC, Enable)                                     \
  X(PFNGLDISABLEPROC, Disable)                                   \
  X(PFNGLFRONTFACEPROC, FrontFace)                               \
  X(PFNGLCULLFACEPROC, CullFace)                                 \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                               \
  X(PFNGLDEPTHMASKPROC, DepthMask)                               \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                               \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
  X(PFNGLREADPIXELSPROC, ReadPixels)                             \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                             \
  X(PFNGLFINISHPROC, Finish)                                     \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                   \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)             \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                   \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
  X(PFNGLBUFFERDATAPROC, BufferData)                             \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                     \
  X(PFNGLVERTEXATTRIB3FPROC, VertexAttrib3f)                     \
  X(PFNGLVERTEXATTRIB2FPROC, VertexAttrib2f)                     \
  X(PFNGLCREATESHADERPROC, CreateShader)                         \
  X(PFNGLDELETESHADERPROC, DeleteShader)                         \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
  X(PFNGLATTACHSHADERPROC, AttachShader)                         \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                 \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                               \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                               \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                               \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
  X(PFNGLUNIFORM1IPROC, Uniform1i)

// A table of plain function pointers, called like methods, as in gl.Clear(mask). Calling one
// before Load has filled it is a call through null, so Load must succeed before the table is used.
// The addresses come from the context that was current during Load, and the same context, or one
// compatible with it, has to be current when they are called.
struct Api {
// The null default marks an entry as not loaded; the destructor of GlRenderBackend tests
// DeleteBuffers this way to tell whether there can be anything to free.
#define PLATFORM_GL_DECLARE(type, name) type name = nullptr;
  // Members appear in list order, which is also the order in which Load fills them.
  PLATFORM_GL_FUNCTIONS(PLATFORM_GL_DECLARE)
#undef PLATFORM_GL_DECLARE

  // Loads every entry point; false with the missing one's name in `error`.
  bool Load(ProcLoader loader, std::string& error);
};

}  // namespace platform::gl
