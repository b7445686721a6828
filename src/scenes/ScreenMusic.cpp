/*
 * Picks a screen's track and ambience by its name, taking the cave track from the level's identity
 * alone.
 */
#include "scenes/ScreenMusic.h"

#include <cstdint>

#include "engine/AssetRefs.h"
#include "engine/Music.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"

namespace tg {

const char* CaveTrackFor(const PlayState& play) {
    static const char* const tracks[] = {eng::MusicRef("cave_depths"), eng::MusicRef("cave_pulse")};
    // A cosmetic choice from what names the level, never from the game's generator.
    uint32_t n = static_cast<uint32_t>(play.LevelSlot);
    if (play.Mode == PlayMode::ADVENTURE) {
        // Both hash constants are odd, so only the characters' lowest bits decide the track: "12"
        // (codes 49 and 50) takes that bit from 1 to 0 to 0, giving cave_depths, while an empty
        // seed leaves 1, cave_pulse.
        n = 2166136261u;
        for (unsigned char c : play.AdventureSeedAsString) n = (n ^ c) * 16777619u;
    }
    return tracks[n % 2];
}

void PlayScreenMusic(const std::string& screen, const PlayState& play) {
    using eng::Music;
    if (screen == GameScenes::PLAY) {
        Music::Play(Music::Layer::Track, CaveTrackFor(play));
        Music::Play(Music::Layer::Bed, eng::MusicRef("cave_ambience"));
    } else if (screen != GameScenes::INTERSTITIAL_AD) {
        Music::Play(Music::Layer::Track, eng::MusicRef("menu_theme"));
        Music::Stop(Music::Layer::Bed);
    }
}

}  // namespace tg
