#pragma once
// The game's authored animations (assets/animations.json), handed out by name. Templates
// give them short names of their own ("idle", "walk"): BuildAnimations makes an animator's
// list from (short name, library name) pairs, sharing one record per pair.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "presentation/SpriteAnimation.h"

namespace tg {

struct AnimBinding {
    std::string AnimName;     // the name the animator's owner plays
    std::string LibraryName;  // the animation's name in animations.json
};

class AnimationLibrary {
public:
    static AnimationLibrary& Shared();

    // Replaces the contents; false (logged) when the file is missing or malformed.
    bool LoadFromAssets();
    bool LoadFromJson(const std::string& json);
    void Clear();

    // The record under its library name, or null (logged as an error).
    SpriteAnimationRef Get(const std::string& libraryName) const;
    bool Has(const std::string& libraryName) const;
    // The library animation renamed to animName; the same pair always gives the same record.
    SpriteAnimationRef Named(const std::string& animName, const std::string& libraryName);
    // An animator's Animations in the given order; unknown library names are logged and left out.
    std::vector<SpriteAnimationRef> BuildAnimations(const std::vector<AnimBinding>& bindings);

    std::vector<std::string> Names() const;  // library names, sorted
    size_t Size() const { return _byName.size(); }

private:
    std::map<std::string, SpriteAnimationRef> _byName;
    std::map<std::pair<std::string, std::string>, SpriteAnimationRef> _renamed;
};

}  // namespace tg
