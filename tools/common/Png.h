#pragma once

#include <cstdint>
#include <vector>

namespace tg::tools {

// Encodes 8-bit RGBA pixels (row-major, 4 bytes per pixel) as a PNG file image, deflated by
// zlib at its best level. The same pixels and zlib give the same bytes on every run.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tg::tools
