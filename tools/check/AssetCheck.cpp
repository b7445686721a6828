/*
 * Collects the asset names that JSON data and C++ source refer to, and answers whether a given
 * name was produced. Both collectors append to the caller's Use list, so the finds of many files
 * can gather in one vector, each with the place it came from. JSON is searched by the wording of
 * its keys, source by a regular expression over the raw text. Nothing is judged while collecting;
 * Produced::has does that afterwards, one name at a time.
 */
#include "AssetCheck.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <regex>

namespace tg::check {
namespace {

// Animation names as templates call them; templates map these onto the full asset names.
const std::set<std::string> kShortAnimNames{"idle", "move",  "walk",  "dig",  "push",  "eat",
                                            "fuse", "armed", "check", "open", "closed"};

std::string lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char may hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Which kind of name a key holds, if any. Keys about looks rather than names (colours,
// sizes, layers...) are left alone even when they mention a sprite.
bool kindOfKey(const std::string& key, Kind& kind) {
    const std::string k = lower(key);
    if (k.rfind("_doc", 0) == 0) return false;
    // Tested before the kinds, so "spriteColor" yields no use at all.
    for (const char* skip :
         {"color", "colour", "tint", "size", "scale", "layer", "sort", "order", "pivot", "volume", "pitch"})
        if (k.find(skip) != std::string::npos) return false;
    // The first match wins: "spriteAnim" is an animation, not a sprite. The kind is written only
    // when the result is true.
    if (k.find("anim") != std::string::npos) return kind = Kind::Anim, true;
    if (k.find("sprite") != std::string::npos) return kind = Kind::Sprite, true;
    if (k.find("sound") != std::string::npos || k.find("clip") != std::string::npos ||
        k.find("sfx") != std::string::npos)
        return kind = Kind::Clip, true;
    return false;
}

void walk(const nlohmann::json& j, const std::string& path, const std::string& file, std::vector<Use>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string here = path + "/" + it.key();
            Kind kind;
            if (kindOfKey(it.key(), kind)) {
                auto take = [&](const nlohmann::json& v, const std::string& at) {
                    if (v.is_string() && !v.get<std::string>().empty())
                        out.push_back({kind, v.get<std::string>(), file + ": " + at});
                };
                // A list under a matching key gives one use per non-empty string, placed by index,
                // as in "/door/sprites/1".
                take(it.value(), here);
                if (it.value().is_array())
                    for (std::size_t i = 0; i < it.value().size(); ++i)
                        take(it.value()[i], here + "/" + std::to_string(i));
            }
            // Descends below matched keys too, since objects there can hold keys of their own. A
            // bare string reached this way adds nothing, so no name is taken twice.
            walk(it.value(), here, file, out);
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) walk(j[i], path + "/" + std::to_string(i), file, out);
    }
}

}  // namespace

bool Produced::has(Kind k, const std::string& name) const {
    switch (k) {
        case Kind::Sprite: return sprites.count(name) != 0;
        // A short name passes even if no animation of that name was produced.
        case Kind::Anim: return anims.count(name) != 0 || kShortAnimNames.count(name) != 0;
        case Kind::Clip: return clips.count(name) != 0;
    }
    return false;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Sprite: return "sprite";
        case Kind::Anim: return "animation";
        case Kind::Clip: return "sound clip";
    }
    return "?";
}

void collectJsonUses(const nlohmann::json& j, const std::string& file, std::vector<Use>& out) {
    walk(j, "", file, out);
}

void collectSourceUses(const std::string& text, const std::string& file, std::vector<Use>& out) {
    // The second group is the literal as written, with escapes left undecoded.
    static const std::regex ref(R"(\b(SpriteRef|AnimRef|ClipRef|MusicRef)\s*\(\s*"((?:[^"\\]|\\.)*)\")");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ref); it != std::sregex_iterator(); ++it) {
        const std::string fn = (*it)[1];
        // MusicRef falls through to Clip, the set in which main also puts song names.
        const Kind kind = fn == "SpriteRef" ? Kind::Sprite : fn == "AnimRef" ? Kind::Anim : Kind::Clip;
        const auto line = 1 + std::count(text.begin(), text.begin() + it->position(0), '\n');
        out.push_back({kind, (*it)[2], file + ":" + std::to_string(line)});
    }
}

}  // namespace tg::check
