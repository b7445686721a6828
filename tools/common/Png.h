#pragma once

#include <cstdint>
#include <vector>

namespace tg::tools {

// Encodes 8-bit RGBA pixels (row-major, 4 bytes per pixel) as a PNG file image.
// Uses uncompressed deflate blocks: the atlases are small and the bytes stay
// identical from run to run without pulling in a compression library.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

}  // namespace tg::tools
