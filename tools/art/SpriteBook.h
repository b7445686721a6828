#pragma once

#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace tg::art {

struct AtlasRect {
    int atlas = 0, x = 0, y = 0, w = 0, h = 0;
};

// Every painted sprite by name, in painting order; packs them into atlases.
class SpriteBook {
public:
    // Throws if the name was already painted: two painters must never claim one sprite.
    void add(const std::string& name, const Canvas& c);
    bool has(const std::string& name) const { return index_.count(name) != 0; }
    const Canvas& get(const std::string& name) const;
    const std::vector<std::pair<std::string, Canvas>>& all() const { return sprites_; }

    // Shelf-packs every sprite into atlases of at most maxSide pixels square.
    std::vector<Canvas> pack(int maxSide, std::map<std::string, AtlasRect>& rects) const;
    // All sprites whose name starts with prefix, scaled, on a mid-grey board, for looking at.
    Canvas contactSheet(int scale, int maxWidth, const std::string& prefix = "") const;

private:
    std::vector<std::pair<std::string, Canvas>> sprites_;
    std::map<std::string, std::size_t> index_;
};

}  // namespace tg::art
