// Textures: images that materials, sprites and raw images refer to (headless: size and name).
//
// Shared through std::shared_ptr. RenderTexture is a camera target that a renderer fills later:
// it holds its size, depth bits and multisampling, and is "created" until Release().
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class Texture {
 public:
  Texture(std::string name, int width, int height);
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Width() const { return _width; }
  int Height() const { return _height; }

  static std::size_t LiveCount();

 protected:
  std::string _name;
  int _width;
  int _height;
};

class RenderTexture : public Texture {
 public:
  // Sizes below 1 become 1 and multisampling is rounded to 1, 2, 4 or 8, with an error.
  RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);

  static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                               int antiAliasing = 1);

  int Depth() const { return _depth; }
  int AntiAliasing() const { return _antiAliasing; }
  bool IsCreated() const { return _created; }
  // Allocates the (headless) storage again after Release.
  void Create() { _created = true; }
  void Release() { _created = false; }

 private:
  int _depth;
  int _antiAliasing;
  bool _created = true;
};

}  // namespace platform
