/*
 * Stores each user level as a text file and keeps in memory the ones that could not be written.
 * Load, Save and Delete work on CurrentSaveSlot, so it must be set before they are called. Two
 * tables shared by the methods carry the state between calls: Unsaved holds levels whose write
 * failed, and KeepAside marks slots whose present file must be moved away before it is replaced.
 * Save and RetryUnsaved both write through WriteSlot, which keeps the two tables up to date.
 */
#include "levels/UserLevels.h"

#include <map>
#include <set>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SaveTroubles.h"

namespace tg {

const std::vector<std::string> UserLevels::DEFAULT_NEW_LEVEL = {"####", "#-&#", "#--#", "#@-#", "####"};
int UserLevels::CurrentSaveSlot = 0;
bool UserLevels::IsCurrentSlotNewlyCreatedLevel = false;

namespace {

// A slot number is the only thing that shapes the path, so a bad one must never reach the disk.
std::string SlotError(int slot) {
    return "slot " + std::to_string(slot) + " is outside 0.." + std::to_string(UserLevels::MAX_SLOTS - 1);
}

// The levels whose save failed, by slot, until a save of the slot succeeds or it is deleted.
std::map<int, std::vector<std::string>>& Unsaved() {
    static std::map<int, std::vector<std::string>> levels;
    return levels;
}

// Every line ends in a newline, the last one too: "##" and "#@" become "##\n#@\n".
std::string LevelText(const std::vector<std::string>& lines) {
    std::string data;
    for (const auto& line : lines) {
        data += line;
        data += '\n';
    }
    return data;
}

// The slots whose file could not be used: never written over before it is kept aside.
std::set<int>& KeepAside() {
    static std::set<int> slots;
    return slots;
}

// Writes the slot's file; on failure the level stays in memory.
bool WriteSlot(int slot, const std::vector<std::string>& lines) {
    const std::string path = UserLevels::GetLevelFilePath(slot);
    // A marked slot whose file has since vanished has nothing to preserve and goes straight to the
    // write.
    if (KeepAside().count(slot) && eng::Files::System().Exists(path)) {
        std::string aside;
        if (!eng::Files::SetAside(path, &aside)) {
            eng::Log::Warning("error while saving user level : could not keep the unreadable " + path + " aside as " +
                              aside);
            eng::SaveTroubles::Report(eng::SaveTroubles::Cause::UNREADABLE);
            // The old file could not be moved, so nothing is written over it; the new level waits
            // in memory and the mark stays for the next try.
            Unsaved()[slot] = lines;
            return false;
        }
        eng::Log::Warning("the unreadable user level is kept as " + aside);
    }
    // The unusable file is out of the way by now. Left set, the mark would make the following save
    // move a good level aside.
    KeepAside().erase(slot);
    std::string error;
    eng::FileTrouble trouble = eng::FileTrouble::NONE;
    if (!eng::Files::System().WriteFileAtomic(path, LevelText(lines), &error, &trouble)) {
        eng::Log::Warning("error while saving user level : " + error);
        // A failed write that names no trouble is reported as OTHER, so that a failure is not
        // passed on as NONE.
        eng::SaveTroubles::Report(trouble == eng::FileTrouble::NONE ? eng::FileTrouble::OTHER : trouble);
        Unsaved()[slot] = lines;
        return false;
    }
    Unsaved().erase(slot);
    return true;
}

}  // namespace

std::string UserLevels::GetLevelFilePath(int slot) {
    return eng::Files::UserDir() + "/user_level_" + std::to_string(slot) + ".txt";
}

bool UserLevels::Exists(int slot) {
    if (!IsValidSlot(slot)) return false;
    // A level held only in memory also makes its slot used, so FindLastUsedSlot can return a slot
    // that has no file.
    return Unsaved().count(slot) != 0 || eng::Files::System().Exists(GetLevelFilePath(slot));
}

int UserLevels::FindLastUsedSlot(int maxSlots) {
    if (maxSlots > MAX_SLOTS) maxSlots = MAX_SLOTS;
    // Searching downwards lets gaps between used slots go unnoticed: with maxSlots 5 and slots 0
    // and 3 used, it tries 4 and returns 3. A maxSlots of 0 or less skips the loop and gives -1.
    for (int slot = maxSlots - 1; slot >= 0; --slot)
        if (Exists(slot)) return slot;
    return -1;
}

void UserLevels::ClearStaleTempFiles() {
    for (int slot = 0; slot < MAX_SLOTS; ++slot)
        if (eng::Files::ClearStaleTemp(GetLevelFilePath(slot)))
            eng::Log::Info("removed the temp file of an unfinished save of " + GetLevelFilePath(slot));
}

std::vector<std::string> UserLevels::Load(bool* readFailed) {
    const int slot = CurrentSaveSlot;
    const std::string path = GetLevelFilePath(slot);
    eng::Log::Info("loading user level " + path);
    // Failure is assumed from the start, so the early returns need not set it; only the two paths
    // that give back a real level clear it.
    if (readFailed) *readFailed = true;
    if (!IsValidSlot(slot)) {
        eng::Log::Warning("error while loading user level : " + SlotError(slot));
        return DEFAULT_NEW_LEVEL;
    }
    // The kept level is looked up before the file, which may still hold an older version of it.
    if (auto kept = Unsaved().find(slot); kept != Unsaved().end()) {
        eng::Log::Info("the level of slot " + std::to_string(slot) + " is the one kept since its save failed");
        if (readFailed) *readFailed = false;
        return kept->second;
    }
    std::string error;
    eng::FileTrouble trouble = eng::FileTrouble::NONE;
    auto text = eng::Files::System().ReadFile(path, &error, &trouble);
    if (!text) {
        eng::Log::Warning("error while loading user level : " + (error.empty() ? "could not read " + path : error));
        // Only this trouble marks the slot here; after other read failures the next save does not
        // move a file aside on this call's account.
        if (trouble == eng::FileTrouble::UNREADABLE) KeepAside().insert(slot);
        return DEFAULT_NEW_LEVEL;
    }
    if (readFailed) *readFailed = false;
    return eng::Files::SplitLines(*text);
}

bool UserLevels::Save(const std::vector<std::string>& lines) {
    const int slot = CurrentSaveSlot;
    const std::string path = GetLevelFilePath(slot);
    eng::Log::Info("saving user level " + path);
    if (!IsValidSlot(slot)) {
        eng::Log::Warning("error while saving user level : " + SlotError(slot));
        return false;
    }
    return WriteSlot(slot, lines);
}

void UserLevels::KeepFileAsideBeforeSaving() {
    if (IsValidSlot(CurrentSaveSlot)) KeepAside().insert(CurrentSaveSlot);
}

bool UserLevels::HasUnsaved() { return !Unsaved().empty(); }

bool UserLevels::RetryUnsaved() {
    // Works on a copy because WriteSlot erases each slot it manages to write from Unsaved, which
    // would invalidate both the loop's position and the lines being written.
    const std::map<int, std::vector<std::string>> levels = Unsaved();
    for (const auto& [slot, lines] : levels) {
        eng::Log::Info("saving user level " + GetLevelFilePath(slot) + " (kept since its save failed)");
        WriteSlot(slot, lines);
    }
    return Unsaved().empty();
}

void UserLevels::ForgetUnsaved() {
    Unsaved().clear();
    KeepAside().clear();
}

bool UserLevels::Delete() {
    const int slot = CurrentSaveSlot;
    const std::string path = GetLevelFilePath(slot);
    eng::Log::Info("deleting user level " + path);
    if (!IsValidSlot(slot)) {
        eng::Log::Warning("error while deleting user level : " + SlotError(slot));
        return false;
    }
    // The copy in memory has to go as well, or Exists would still call the slot used and
    // RetryUnsaved would write the deleted level back.
    Unsaved().erase(slot);
    auto& fs = eng::Files::System();
    // A slot without a file counts as deleted, which covers a level that never reached the disk.
    if (!fs.Exists(path)) {
        KeepAside().erase(slot);
        return true;
    }
    if (!fs.Remove(path)) {
        eng::Log::Warning("error while deleting user level : could not remove " + path);
        return false;
    }
    // The mark is cleared only once the file is gone; after a failed removal it stays, and the
    // next save still moves that file aside.
    KeepAside().erase(slot);
    return true;
}

}  // namespace tg
