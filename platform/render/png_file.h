// PNG files of rendered pictures (stb_image_write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA pixels (rows from the top) as a PNG; false with a reason in `error`.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace platform
