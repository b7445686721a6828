#pragma once
// The generator's working surface: a grid of level-text tokens indexed [x, y], y = 0 being the
// top line of the level text (so "below" is y + 1). Character 0 means never written.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tg {

struct GenCell {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const GenCell&) const = default;
};

template <class T>
class Grid2 {
public:
    Grid2() = default;
    Grid2(int32_t width, int32_t height, T fill = T{})
        : _width(width), _height(height), _cells(static_cast<size_t>(width) * height, fill) {}

    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    T& operator()(int32_t x, int32_t y) { return _cells[static_cast<size_t>(y) * _width + x]; }
    const T& operator()(int32_t x, int32_t y) const { return _cells[static_cast<size_t>(y) * _width + x]; }
    T& operator[](GenCell c) { return (*this)(c.x, c.y); }
    const T& operator[](GenCell c) const { return (*this)(c.x, c.y); }

private:
    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<T> _cells;
};

using LevelArray = Grid2<char16_t>;
using AreaLabels = Grid2<int32_t>;

}  // namespace tg
