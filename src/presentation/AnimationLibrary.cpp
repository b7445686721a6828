/*
 * Parses the animation list into shared records keyed by name and hands them out, as loaded or as
 * renamed copies. A load fills a separate map and moves it in only after the whole list has
 * passed, so a failed load leaves the earlier contents usable. Named looks records up through Get
 * and caches its copies; BuildAnimations calls it for each binding. Records are held by shared
 * pointers, so those already handed out survive a reload or Clear.
 */
#include "presentation/AnimationLibrary.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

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

namespace {

// Frame times below a millisecond would have an animator step through millions of frames in
// one rendered frame.
constexpr double kMinTimePerFrame = 0.001;
constexpr double kMaxTimePerFrame = 3600;

// Empty when the entry's settings are usable, else which field is wrong and how.
std::string BadField(const nlohmann::json& entry) {
    // A missing TimePerFrame or IsLooping passes, because the loader then keeps the new record's
    // own default. Frames has no such fallback and must be present.
    if (auto t = entry.find("TimePerFrame"); t != entry.end()) {
        if (!t->is_number() || !(t->get<double>() >= kMinTimePerFrame && t->get<double>() <= kMaxTimePerFrame))
            return "field 'TimePerFrame' must be a number of seconds from 0.001 to 3600";
    }
    if (auto l = entry.find("IsLooping"); l != entry.end() && !l->is_boolean())
        return "field 'IsLooping' must be true or false";
    auto frames = entry.find("Frames");
    // Starts false for a missing, non-array or empty list, and the loop below turns it false at a
    // frame that is not a non-empty string.
    bool named = frames != entry.end() && frames->is_array() && !frames->empty();
    if (named)
        for (const auto& f : *frames) named = named && f.is_string() && !f.get<std::string>().empty();
    return named ? "" : "field 'Frames' must be a list of one or more sprite names";
}

}  // namespace

bool AnimationLibrary::LoadFromJson(const std::string& json) {
    std::map<std::string, SpriteAnimationRef> loaded;
    try {
        const auto doc = nlohmann::json::parse(json);
        if (!doc.is_object() || !doc.contains("animations") || !doc["animations"].is_array())
            throw std::runtime_error("animations.json: no \"animations\" list");
        const auto& list = doc["animations"];
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                entry["name"].get<std::string>().empty()) {
                // An entry without a name is only skipped, while a bad field in a named entry
                // throws and rejects the whole load.
                eng::Log::Error("error while loading animations: entry " + std::to_string(i) + " has no name");
                continue;
            }
            auto anim = std::make_shared<SpriteAnimation>();
            anim->AnimName = entry["name"].get<std::string>();
            // Checked before the fields are read, so that a wrong type is reported with the
            // animation's name instead of as a bare JSON type error.
            if (const std::string bad = BadField(entry); !bad.empty())
                throw std::runtime_error("animations.json: animation \"" + anim->AnimName + "\" " + bad);
            anim->TimePerFrame = entry.value("TimePerFrame", anim->TimePerFrame);
            anim->IsLooping = entry.value("IsLooping", anim->IsLooping);
            anim->Frames = entry["Frames"].get<std::vector<std::string>>();
            // This comes after the field check, so a repeated entry with a bad field still fails
            // the load.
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
    // The renamed copies were made from the old records. If they stayed, Named would go on
    // returning the old frames after a reload.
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
    // An unknown name passes on as null, and a record that already bears the wanted name is shared
    // without a copy.
    if (!source || source->AnimName == animName) return source;
    auto key = std::make_pair(animName, libraryName);
    if (auto it = _renamed.find(key); it != _renamed.end()) return it->second;
    // The library's record is shared and filed under its own name, so the new name goes on a copy.
    // Caching that copy matters to AnimatorBase::Play, which compares pointers to tell whether an
    // animation is already playing.
    auto copy = std::make_shared<SpriteAnimation>(*source);
    copy->AnimName = animName;
    _renamed.emplace(std::move(key), copy);
    return copy;
}

std::vector<SpriteAnimationRef> AnimationLibrary::BuildAnimations(const std::vector<AnimBinding>& bindings) {
    std::vector<SpriteAnimationRef> out;
    out.reserve(bindings.size());
    // A binding left out moves the later ones up: if the second of three is unknown, index 1 in
    // the result is the third binding.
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
