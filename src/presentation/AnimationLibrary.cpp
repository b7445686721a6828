#include "presentation/AnimationLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace tg {

AnimationLibrary& AnimationLibrary::Shared() {
    static AnimationLibrary library;
    return library;
}

bool AnimationLibrary::LoadFromAssets() {
    auto text = eng::Files::ReadAsset("animations.json");
    if (!text) {
        eng::Log::Error("error while loading animations: animations.json not found");
        return false;
    }
    return LoadFromJson(*text);
}

bool AnimationLibrary::LoadFromJson(const std::string& json) {
    std::map<std::string, SpriteAnimationRef> loaded;
    try {
        const auto doc = nlohmann::json::parse(json);
        const auto& list = doc.at("animations");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list.at(i);
            auto anim = std::make_shared<SpriteAnimation>();
            if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].get<std::string>().empty()) {
                eng::Log::Error("error while loading animations: entry " + std::to_string(i) + " has no name");
                continue;
            }
            anim->AnimName = entry["name"].get<std::string>();
            anim->TimePerFrame = entry.value("TimePerFrame", anim->TimePerFrame);
            anim->IsLooping = entry.value("IsLooping", anim->IsLooping);
            if (entry.contains("Frames")) anim->Frames = entry["Frames"].get<std::vector<std::string>>();
            if (loaded.count(anim->AnimName)) {
                eng::Log::Warning("duplicate animation " + anim->AnimName + ", keeping the first");
                continue;
            }
            loaded.emplace(anim->AnimName, std::move(anim));
        }
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("error while loading animations: ") + e.what());
        return false;
    }
    _byName = std::move(loaded);
    _renamed.clear();
    return true;
}

void AnimationLibrary::Clear() {
    _byName.clear();
    _renamed.clear();
}

SpriteAnimationRef AnimationLibrary::Get(const std::string& libraryName) const {
    auto it = _byName.find(libraryName);
    if (it == _byName.end()) {
        eng::Log::Error("undefined animation " + libraryName);
        return nullptr;
    }
    return it->second;
}

bool AnimationLibrary::Has(const std::string& libraryName) const { return _byName.count(libraryName) > 0; }

SpriteAnimationRef AnimationLibrary::Named(const std::string& animName, const std::string& libraryName) {
    auto source = Get(libraryName);
    if (!source || source->AnimName == animName) return source;
    auto key = std::make_pair(animName, libraryName);
    if (auto it = _renamed.find(key); it != _renamed.end()) return it->second;
    auto copy = std::make_shared<SpriteAnimation>(*source);
    copy->AnimName = animName;
    _renamed.emplace(std::move(key), copy);
    return copy;
}

std::vector<SpriteAnimationRef> AnimationLibrary::BuildAnimations(const std::vector<AnimBinding>& bindings) {
    std::vector<SpriteAnimationRef> out;
    out.reserve(bindings.size());
    for (const auto& b : bindings)
        if (auto anim = Named(b.AnimName, b.LibraryName)) out.push_back(std::move(anim));
    return out;
}

std::vector<std::string> AnimationLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_byName.size());
    for (const auto& [name, anim] : _byName) names.push_back(name);
    return names;
}

}  // namespace tg
