#pragma once
// A flip-book: named frames (sprite names) shown one after another at a fixed pace. Records
// are shared read-only between every animator that plays them.
#include <memory>
#include <string>
#include <vector>

namespace tg {

struct SpriteAnimation {
    std::string AnimName = "animation name here";
    bool IsLooping = true;
    float TimePerFrame = 0.25f;
    std::vector<std::string> Frames;

    float Duration() const { return TimePerFrame * static_cast<float>(Frames.size()); }
    int FrameCount() const { return static_cast<int>(Frames.size()); }
    const std::string& operator[](int index) const { return Frames.at(static_cast<size_t>(index)); }
};

using SpriteAnimationRef = std::shared_ptr<const SpriteAnimation>;

}  // namespace tg
