/*
 * Counts live textures and replaces unusable render texture settings with working ones. Bad values
 * are logged, not thrown, so construction goes on with the corrected value.
 */
#include "platform/render/texture.h"

#include <atomic>

#include "platform/log/log.h"

namespace platform {

namespace {
std::atomic<std::size_t> g_liveTextures{0};

// Runs while the base class is being initialised, so a Texture built this way never holds a size
// below 1: a width of 0 becomes 1.
int ValidSize(int size, const char* what) {
  if (size < 1) {
    LogError("RenderTexture: ", what, " ", size, " refused, using 1");
    return 1;
  }
  return size;
}
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : _name(std::move(name)), _width(width), _height(height) {
  ++g_liveTextures;
}

// Written out because a default copy would skip the increment while the destructor still
// decrements, leaving the count too low.
Texture::Texture(const Texture& other)
    : _name(other._name), _width(other._width), _height(other._height) {
  ++g_liveTextures;
}

Texture::~Texture() { --g_liveTextures; }

std::size_t Texture::LiveCount() { return g_liveTextures.load(); }

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : Texture("RenderTexture", ValidSize(width, "width"), ValidSize(height, "height")),
      _depth(depthBits == 0 || depthBits == 16 || depthBits == 24 || depthBits == 32 ? depthBits
                                                                                     : 24),
      _antiAliasing(antiAliasing) {
  if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8) {
    LogError("RenderTexture: multisampling ", antiAliasing, " refused, using 1");
    _antiAliasing = 1;
  }
  // The initialiser has already swapped an unsupported depth for 24, so a difference from the
  // argument means it was refused: 20 is stored as 24 and logged.
  if (_depth != depthBits) LogError("RenderTexture: depth ", depthBits, " refused, using 24");
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits,
                                                     int antiAliasing) {
  return std::make_shared<RenderTexture>(width, height, depthBits, antiAliasing);
}

}  // namespace platform
