#include "engine/SpriteIndex.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {

// The index reads: {"pixelsPerUnit": 32, "atlases": ["gfx/atlas_0.png", ...],
//   "sprites": {"Name": {"atlas": 0, "x": 0, "y": 0, "w": 32, "h": 32}, ...}}
bool SpriteIndex::Load(const std::string& json) {
    try {
        const nlohmann::json root = nlohmann::json::parse(json);
        std::vector<std::string> atlases = root.at("atlases").get<std::vector<std::string>>();
        std::map<std::string, SpriteRect> sprites;
        for (const auto& [name, r] : root.at("sprites").items()) {
            SpriteRect rect{r.at("atlas").get<int>(), r.at("x").get<int>(), r.at("y").get<int>(), r.at("w").get<int>(),
                            r.at("h").get<int>()};
            if (rect.atlas < 0 || rect.atlas >= static_cast<int>(atlases.size()))
                throw std::runtime_error("sprite " + name + " names a missing atlas");
            sprites[name] = rect;
        }
        _ppu = root.value("pixelsPerUnit", 32);
        _atlases = std::move(atlases);
        _sprites = std::move(sprites);
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("error while loading sprite index: ") + e.what());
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

const SpriteRect* SpriteIndex::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

SpriteIndex& SpriteIndex::Shared() {
    static SpriteIndex index;
    return index;
}

}  // namespace eng
