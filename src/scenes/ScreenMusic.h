#pragma once
// Which music each screen plays: the menu theme on the menus and in the editor, a cave track
// and the cave's ambience on the play screen, and whatever was playing on through the stop
// between levels. The tracks crossfade as the screens change.
#include <string>

namespace tg {

struct PlayState;

// The cave track of a level: the same level always gets the same one, so "try again" keeps
// the music going; levels take turns between the tracks.
const char* CaveTrackFor(const PlayState& play);

// Starts (or keeps) the music of the screen being built.
void PlayScreenMusic(const std::string& screen, const PlayState& play);

}  // namespace tg
