/*
 * Collects the distinct causes of failed saves from whichever thread reports them and gives each
 * out once. Report appends to a list shared under a mutex and wakes the engine. TakeNew returns
 * the part of that list past a mark and moves the mark to the end, so the whole list remains for
 * WasReported and for spotting repeats.
 */
#include "engine/SaveTroubles.h"

#include <algorithm>
#include <mutex>

#include "engine/Engine.h"

namespace eng {

namespace {

struct State {
    std::mutex mutex;
    std::vector<SaveTroubles::Cause> reported;  // each cause once, in order
    size_t handedOut = 0;                       // how many of them TakeNew gave already
};

State& Troubles() {
    static State state;
    return state;
}

}  // namespace

void SaveTroubles::Report(FileTrouble trouble) {
    switch (trouble) {
        case FileTrouble::NONE:
        case FileTrouble::MISSING: return;
        case FileTrouble::DISK_FULL: Report(Cause::DISK_FULL); return;
        case FileTrouble::READ_ONLY: Report(Cause::READ_ONLY); return;
        case FileTrouble::UNREADABLE:
        case FileTrouble::NOT_PLAIN: Report(Cause::UNREADABLE); return;
        case FileTrouble::OTHER: Report(Cause::DISK_ERROR); return;
    }
}

void SaveTroubles::Report(Cause cause) {
    State& s = Troubles();
    {
        // The lock ends with this block, so the engine is woken without the mutex held.
        std::lock_guard lock(s.mutex);
        if (std::find(s.reported.begin(), s.reported.end(), cause) != s.reported.end()) return;
        s.reported.push_back(cause);
    }
    // The player is told in the next frame, on a still screen too (from whichever thread failed).
    Engine::WakeFromAnyThread();
}

std::vector<SaveTroubles::Cause> SaveTroubles::TakeNew() {
    State& s = Troubles();
    std::lock_guard lock(s.mutex);
    // With two causes reported and one handed out before, this copies the second alone and the
    // mark becomes 2.
    std::vector<Cause> fresh(s.reported.begin() + static_cast<std::ptrdiff_t>(s.handedOut), s.reported.end());
    s.handedOut = s.reported.size();
    return fresh;
}

bool SaveTroubles::WasReported(Cause cause) {
    State& s = Troubles();
    std::lock_guard lock(s.mutex);
    return std::find(s.reported.begin(), s.reported.end(), cause) != s.reported.end();
}

std::string SaveTroubles::NoticeText(Cause cause) {
    switch (cause) {
        case Cause::DISK_FULL: return "Progress can't be saved: the disk is full";
        case Cause::READ_ONLY: return "Progress can't be saved: the folder is read-only";
        case Cause::UNREADABLE: return "Progress can't be saved: the file can't be read";
        case Cause::DISK_ERROR: break;
    }
    return "Progress can't be saved: the disk reported an error";
}

void SaveTroubles::ResetForNewLaunch() {
    State& s = Troubles();
    std::lock_guard lock(s.mutex);
    // List and mark are reset together: a mark left behind would lie past the end of the emptied
    // list and break the next TakeNew.
    s.reported.clear();
    s.handedOut = 0;
}

}  // namespace eng
