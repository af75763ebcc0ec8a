/*
 * Fills the function table by asking the loader for each listed name in turn, stopping at the
 * first one missing and leaving the later pointers untouched.
 */
#include "platform/render/gl/gl_api.h"

namespace platform::gl {

bool Api::Load(ProcLoader loader, std::string& error) {
  if (!loader) {
    error = "no OpenGL loader";
    return false;
  }
#define PLATFORM_GL_LOAD(type, name)                 \
  name = reinterpret_cast<type>(loader("gl" #name)); \
  if (!name) {                                       \
    error = "the OpenGL driver has no gl" #name;     \
    return false;                                    \
  }
  PLATFORM_GL_FUNCTIONS(PLATFORM_GL_LOAD)
#undef PLATFORM_GL_LOAD
  return true;
}

}  // namespace platform::gl
