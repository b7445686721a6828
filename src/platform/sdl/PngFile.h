#pragma once
// RGBA images read from and written to PNG files with SDL2_image (screenshot checks, test
// atlases).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom

    PngImage() = default;
    PngImage(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class PngFile {
public:
    static bool Write(const std::string& path, const PngImage& image);
    static std::optional<PngImage> Read(const std::string& path);
};

}  // namespace eng::sdl
