/*
 * Encodes an RGBA pixel buffer as a PNG held in memory. encodePng checks the size, puts a filter
 * byte before each row, compresses the rows as one zlib stream and wraps the result in chunks. The
 * chunks must be appended in the order IHDR, IDAT, IEND.
 */
#include "Png.h"

#include <zlib.h>

#include <stdexcept>

namespace tg::tools {
namespace {

// PNG stores integers with the highest byte first, so 1024 becomes 0, 0, 4, 0.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    // The length counts the data alone, without the type or the CRC. typeAt is noted after it so
    // that the CRC starts at the type.
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The chunk CRC covers the type and the data.
    putU32(out, static_cast<std::uint32_t>(::crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()))));
}

// A zlib stream of the filtered rows.
std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t>& raw) {
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
    // the bytes really used, and the resize trims the rest.
    uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(size);
    if (::compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("encodePng: zlib could not compress the pixels");
    z.resize(size);
    return z;
}

}  // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The cast makes the product a size_t, so a large image does not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("encodePng: pixel buffer does not match the size");
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);

    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    // Each row takes one byte more than its pixels: a width of 2 gives a stride of 8 and 9 bytes
    // per row.
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                   rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    putChunk(out, "IDAT", zlibStream(raw));
    putChunk(out, "IEND", {});
    return out;
}

}  // namespace tg::tools
