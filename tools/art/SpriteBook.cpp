/*
 * Keeps finished sprites in painting order with a name-to-position index, and lays them out as
 * atlas sheets or as a board for viewing. Adding seals the stored copy, so both layouts read final
 * pixels. Both also place first and draw afterwards, because a canvas height is known only once
 * the last sprite on it has a place.
 */
#include "SpriteBook.h"

#include <algorithm>
#include <stdexcept>

namespace tg::art {

void SpriteBook::add(const std::string& name, const Canvas& c) {
    if (has(name)) throw std::runtime_error("sprite painted twice: " + name);
    // The size before the append is the new sprite's position. Positions, unlike pointers, stay
    // valid when the vector grows.
    index_[name] = sprites_.size();
    sprites_.emplace_back(name, c);
    sprites_.back().second.seal();  // every cut-out sprite keeps a closed dark edge
}

const Canvas& SpriteBook::get(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) throw std::runtime_error("no sprite painted named " + name);
    return sprites_[it->second].second;
}

std::vector<Canvas> SpriteBook::pack(int maxSide, std::map<std::string, AtlasRect>& rects) const {
    constexpr int pad = 2;  // keeps neighbours from bleeding in when the renderer filters
    std::vector<std::size_t> order(sprites_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Tall sprites go first so each shelf wastes little height, and the stable sort keeps painting
    // order among equal heights.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sprites_[a].second.height() > sprites_[b].second.height();
    });

    struct Sheet {
        int used = 0;
    };
    std::vector<Sheet> sheets(1);
    int atlas = 0, x = pad, y = pad, shelf = 0;
    for (std::size_t i : order) {
        const Canvas& c = sprites_[i].second;
        // With maxSide 64, a second 32-pixel sprite would start at 36 and need 70, so it opens a
        // shelf at y = 36. A sprite fits only if its sides are at most maxSide - 4.
        if (x + c.width() + pad > maxSide) x = pad, y += shelf + pad, shelf = 0;
        if (y + c.height() + pad > maxSide) {
            ++atlas, x = pad, y = pad, shelf = 0;
            sheets.emplace_back();
        }
        rects[sprites_[i].first] = {atlas, x, y, c.width(), c.height()};
        shelf = std::max(shelf, c.height());
        sheets[atlas].used = std::max(sheets[atlas].used, y + c.height() + pad);
        x += c.width() + pad;
    }

    std::vector<Canvas> out;
    for (const Sheet& s : sheets) {
        // Heights double from 64, so 70 used rows give a 128-row sheet.
        int h = 64;
        while (h < s.used) h *= 2;
        out.emplace_back(maxSide, h);
    }
    for (const auto& [name, c] : sprites_) {
        const AtlasRect& r = rects[name];
        out[r.atlas].blit(c, r.x, r.y);
    }
    return out;
}

Canvas SpriteBook::contactSheet(int scale, int maxWidth, const std::string& prefix) const {
    constexpr int gap = 6;
    struct Place {
        const Canvas* c;
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, row = 0, width = 0;
    std::string lastGroup;
    for (const auto& [name, c] : sprites_) {
        if (name.rfind(prefix, 0) != 0) continue;
        // Frames of one animation share a row start, so a flip-book reads left to right.
        const std::string group = name.substr(0, name.find_last_of('_'));
        const int w = c.width() * scale, h = c.height() * scale;
        // A new group starts a new row only when there is no room for two sprites of this width.
        const bool newGroup = group != lastGroup && x > gap && x + w * 2 > maxWidth;
        if (x + w + gap > maxWidth || newGroup) x = gap, y += row + gap, row = 0;
        places.push_back({&c, x, y});
        x += w + gap;
        row = std::max(row, h);
        width = std::max(width, x);
        lastGroup = group;
    }
    Canvas sheet(std::max(width, 16), y + row + gap);
    sheet.fill({128, 128, 128, 255});
    for (const Place& p : places) sheet.blit(p.c->scaled(scale), p.x, p.y);
    return sheet;
}

}  // namespace tg::art
