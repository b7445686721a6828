#pragma once
// The sounds of a cave and its short-lived effects: each clip at most once per step, fading
// with the distance to the camera; explosions and dig dust from the catalogue's effects.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"

namespace tg {

class Cave;
struct EffectTemplate;

class CaveEffects {
public:
    explicit CaveEffects(Cave& cave) : _cave(cave) {}
    CaveEffects(const CaveEffects&) = delete;
    CaveEffects& operator=(const CaveEffects&) = delete;

    // --- settings ---
    // The sound volume option, read at every sound (null: silence); the mixer's effects bus
    // applies it, to sounds playing as well.
    const float* SfxVolume = nullptr;

    // Plays clip on source unless the volume option is 0 or the clip already sounded this
    // step. Optional fall-off with the distance to the main camera (the voice's own volume,
    // under the option's); pitch varies cosmetically. When more sounds play than the mixer
    // keeps, the hero's and the items' go on first, then the nearest to the camera.
    void PlaySfx(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation, bool volumeDistanceToCamera,
                 bool looping) {
        PlaySfx(source, clip, pitchVariation, volumeDistanceToCamera, looping, 1);
    }
    // The same at a share of the level (a sound heard so often it must be quiet: the steps).
    void PlaySfx(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation, bool volumeDistanceToCamera,
                 bool looping, float volume);
    // The sound of something that acts often (a monster's steps): only within `radius` of the
    // main camera, and the same clip at most once every minGapSteps steps, so a crowd of
    // them chatters instead of roaring. Otherwise as PlaySfx, with the fall-off.
    void PlaySfxNearCamera(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation, float radius,
                           int64_t minGapSteps);
    // Whether the camera sees that far: the near sounds' test, asked before a source is made.
    bool IsNearCamera(eng::Vec3 world, float radius) const;
    // Whether PlaySfx would sound that clip now (asked before an entity gets a sound source).
    bool WouldPlay(const eng::ClipPtr& clip) const { return clip && Volume() > 0 && !SoundedThisStep(*clip); }
    const eng::ClipPtr& LastSfxPlayed() const { return _lastSfxPlayed; }
    // A new step: any clip may sound again.
    void ForgetLastSfx() {
        _lastSfxPlayed.reset();
        _soundedThisStep.clear();
    }
    // The mixer's priority of a cave sound: the hero's and the items' (foreground) above every
    // other, each group nearest to the camera first.
    static float Priority(bool foreground, float distanceToCamera);
    float Volume() const { return SfxVolume ? *SfxVolume : 0.f; }

    // Shows the named effect of the catalogue at a world position or a cell, tinted; an empty
    // name shows nothing, an unknown one is logged.
    void PlayExplosion(const std::string& effect, eng::Vec3 world, eng::Color tint);
    void PlayExplosion(const std::string& effect, eng::Vec2i cell, eng::Color tint);
    // Plays the named effect once at a world position and removes it (the dig dust); a
    // ready-made dig animation is OneShotEffect("dig_fx").
    void PlayOneShotEffect(const std::string& effect, eng::Vec3 world);
    std::function<void(eng::Vec3 world)> OneShotEffect(const std::string& effect);

private:
    const EffectTemplate* FindEffect(const std::string& effect) const;
    bool SoundedThisStep(const eng::AudioClip& clip) const;

    Cave& _cave;
    eng::ClipPtr _lastSfxPlayed;
    std::vector<const eng::AudioClip*> _soundedThisStep;  // a handful: a list beats a set
    std::map<const eng::AudioClip*, int64_t> _lastNearStep;
};

}  // namespace tg
