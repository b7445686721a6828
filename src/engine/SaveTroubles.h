#pragma once
// Why saves of the player's files failed during this launch, for the notice that tells the
// player once per cause. Writers of the player's own files (options and progress, user levels,
// the leaderboard) report here; the screen asks for the causes it has not shown yet.
#include <string>
#include <vector>

#include "engine/Files.h"

namespace eng {

class SaveTroubles {
public:
    enum class Cause { DISK_FULL, READ_ONLY, UNREADABLE, DISK_ERROR };

    // Any thread. What a failed write or read stands for; NONE and MISSING report nothing.
    static void Report(FileTrouble trouble);
    static void Report(Cause cause);
    // The causes reported this launch and not handed out before, in the order first reported.
    static std::vector<Cause> TakeNew();
    // Whether the cause was reported this launch (handed out or not).
    static bool WasReported(Cause cause);
    // What the player reads: "Progress can't be saved: the disk is full".
    static std::string NoticeText(Cause cause);
    // As at the start of a launch (tests).
    static void ResetForNewLaunch();
};

}  // namespace eng
