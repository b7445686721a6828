/*
 * Reads a JSON sprite index into a list of atlas paths and a map from sprite name to rectangle,
 * then answers lookups by name. Load checks each field it uses and throws on the first bad one;
 * its own catch turns that into a logged error and false. It builds everything in locals and moves
 * them into the members last, so a failed load leaves the earlier index untouched. LoadFromAssets
 * only fetches the text and passes it on.
 */
#include "engine/SpriteIndex.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {

namespace {

// No texture holds more pixels a side than this; a rectangle beyond it is a slip of the index.
constexpr int64_t kMaxPixels = 16384;

// The whole-number field of a sprite, within [min, kMaxPixels] (min >= 0: numbers beyond the
// signed range read as negative and are refused too).
int PixelField(const nlohmann::json& sprite, const std::string& name, const char* key, int64_t min) {
    auto it = sprite.find(key);
    // Presence and type are tested before get, which would otherwise throw with a message that
    // names neither sprite nor field. A number written 32.0 parses as a float and is refused too.
    if (it == sprite.end() || !it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > kMaxPixels)
        throw std::runtime_error("sprite \"" + name + "\" field '" + key + "' must be a whole number from " +
                                 std::to_string(min) + " to " + std::to_string(kMaxPixels));
    // The range check above makes this narrowing lossless.
    return static_cast<int>(it->get<int64_t>());
}

// An asset path that stays inside the assets folder: plain names joined by "/".
bool IsAssetPath(const std::string& path) {
    // A leading slash would make the path absolute, and an embedded NUL would cut it short in C
    // file calls.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty part comes from "a//b" or a trailing slash, as "gfx/" leaves "" after its last
        // slash. A backslash is refused because Windows treats it as a separator, which could hide
        // a ".." inside one part.
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

// The index reads: {"pixelsPerUnit": 32, "atlases": ["gfx/atlas_0.png", ...],
//   "sprites": {"Name": {"atlas": 0, "x": 0, "y": 0, "w": 32, "h": 32}, ...}}
bool SpriteIndex::Load(const std::string& json) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        if (!root.is_object()) throw std::runtime_error("the index is not a JSON object");
        auto list = root.find("atlases");
        if (list == root.end() || !list->is_array()) throw std::runtime_error("field 'atlases' must be a list");
        std::vector<std::string> atlases;
        for (const auto& a : *list) {
            if (!a.is_string() || !IsAssetPath(a.get<std::string>()))
                throw std::runtime_error("field 'atlases' must list image paths inside the assets folder");
            atlases.push_back(a.get<std::string>());
        }
        auto all = root.find("sprites");
        if (all == root.end() || !all->is_object()) throw std::runtime_error("field 'sprites' must be an object");
        std::map<std::string, SpriteRect> sprites;
        for (const auto& [name, r] : all->items()) {
            if (!r.is_object()) throw std::runtime_error("sprite \"" + name + "\" must be an object");
            // Braced initializers run left to right, so the first bad field in this order is the
            // one reported.
            SpriteRect rect{PixelField(r, name, "atlas", 0), PixelField(r, name, "x", 0), PixelField(r, name, "y", 0),
                            PixelField(r, name, "w", 1), PixelField(r, name, "h", 1)};
            // PixelField has already refused negatives, so only the upper end is left: with two
            // atlases, 0 and 1 pass and 2 fails. This is why the atlases are read before the
            // sprites.
            if (rect.atlas >= static_cast<int>(atlases.size()))
                throw std::runtime_error("sprite " + name + " names a missing atlas");
            sprites[name] = rect;
        }
        int ppu = 32;
        if (auto p = root.find("pixelsPerUnit"); p != root.end()) {
            if (!p->is_number_integer() || p->get<int64_t>() < 1 || p->get<int64_t>() > 1024)
                throw std::runtime_error("field 'pixelsPerUnit' must be a whole number from 1 to 1024");
            ppu = static_cast<int>(p->get<int64_t>());
        }
        // Nothing from here on throws, so the three members change together or not at all.
        _ppu = ppu;
        _atlases = std::move(atlases);
        _sprites = std::move(sprites);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("error while loading sprite index: gfx/sprites_index.json: ") + e.what());
        return false;
    }
}

bool SpriteIndex::LoadFromAssets() {
    auto text = Files::ReadAsset("gfx/sprites_index.json");
    if (!text) {
        Log::Error("error while loading sprite index: missing gfx/sprites_index.json");
        return false;
    }
    return Load(*text);
}

// The pointer leads into the map itself, so it must not be kept across a successful Load, which
// replaces the map. An unknown name gives null.
const SpriteRect* SpriteIndex::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

// Created on the first call and empty until one of the loaders succeeds on it.
SpriteIndex& SpriteIndex::Shared() {
    static SpriteIndex index;
    return index;
}

}  // namespace eng
