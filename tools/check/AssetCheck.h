#pragma once

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

namespace tg::check {

enum class Kind { Sprite, Anim, Clip };

// What the generators produced, gathered from their outputs.
struct Produced {
    std::set<std::string> sprites, anims, clips;
    bool has(Kind k, const std::string& name) const;
};

// A name used somewhere and the place it was used, for the error message.
struct Use {
    Kind kind;
    std::string name, where;
};

// Names under data keys that mention sprites, animations or sounds, found anywhere in a
// JSON tree. Structure is not assumed: any string (or list of strings) whose key holds
// "sprite", "anim", "sound", "clip" or "sfx" counts.
void collectJsonUses(const nlohmann::json& j, const std::string& file, std::vector<Use>& out);
// SpriteRef("..."), AnimRef("...") and ClipRef("...") in C++ source text.
void collectSourceUses(const std::string& text, const std::string& file, std::vector<Use>& out);

const char* kindName(Kind k);

}  // namespace tg::check
