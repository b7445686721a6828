/*
 * Stores the player's levels as text files, one per slot. The slot number alone shapes the path,
 * so it is checked with IsValidSlot before a level is read, written or removed. Load, Save and
 * Delete take no slot: the caller sets the shared CurrentSaveSlot beforehand, and failures come
 * back as a result and a logged warning.
 */
#include "levels/UserLevels.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace tg {

const std::vector<std::string> UserLevels::DEFAULT_NEW_LEVEL = {"####", "#-&#", "#--#", "#@-#", "####"};
int UserLevels::CurrentSaveSlot = 0;
bool UserLevels::IsCurrentSlotNewlyCreatedLevel = false;

namespace {

// A slot number is the only thing that shapes the path, so a bad one must never reach the disk.
std::string SlotError(int slot) {
    return "slot " + std::to_string(slot) + " is outside 0.." + std::to_string(UserLevels::MAX_SLOTS - 1);
}

}  // namespace

std::string UserLevels::GetLevelFilePath(int slot) {
    return eng::Files::UserDir() + "/user_level_" + std::to_string(slot) + ".txt";
}

bool UserLevels::Exists(int slot) {
    if (!IsValidSlot(slot)) return false;
    return eng::Files::System().Exists(GetLevelFilePath(slot));
}

int UserLevels::FindLastUsedSlot(int maxSlots) {
    // The cap keeps the scan on valid slots: 20 becomes 12 and the search starts at slot 11. Zero
    // or a negative count skips the loop and gives -1.
    if (maxSlots > MAX_SLOTS) maxSlots = MAX_SLOTS;
    for (int slot = maxSlots - 1; slot >= 0; --slot)
        if (Exists(slot)) return slot;
    return -1;
}

void UserLevels::ClearStaleTempFiles() {
    // Goes through the whole range without asking Exists, since a first save cut short can leave a
    // temp file with no level file beside it.
    for (int slot = 0; slot < MAX_SLOTS; ++slot)
        if (eng::Files::ClearStaleTemp(GetLevelFilePath(slot)))
            eng::Log::Info("removed the temp file of an unfinished save of " + GetLevelFilePath(slot));
}

std::vector<std::string> UserLevels::Load(bool* readFailed) {
    const int slot = CurrentSaveSlot;
    const std::string path = GetLevelFilePath(slot);
    eng::Log::Info("loading user level " + path);
    // Set up front so that both early returns report a failure, and cleared once the text is read.
    // It lets the caller tell a stored level from the fallback.
    if (readFailed) *readFailed = true;
    if (!IsValidSlot(slot)) {
        eng::Log::Warning("error while loading user level : " + SlotError(slot));
        return DEFAULT_NEW_LEVEL;
    }
    std::string error;
    auto text = eng::Files::System().ReadFile(path, &error);
    if (!text) {
        eng::Log::Warning("error while loading user level : " + (error.empty() ? "could not read " + path : error));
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
    std::string data;
    // A newline follows the last line too: the lines "##" and "#@" become "##\n#@\n", and an empty
    // list gives an empty file.
    for (const auto& line : lines) {
        data += line;
        data += '\n';
    }
    std::string error;
    if (!eng::Files::System().WriteFileAtomic(path, data, &error)) {
        eng::Log::Warning("error while saving user level : " + error);
        return false;
    }
    return true;
}

bool UserLevels::Delete() {
    const int slot = CurrentSaveSlot;
    const std::string path = GetLevelFilePath(slot);
    eng::Log::Info("deleting user level " + path);
    if (!IsValidSlot(slot)) {
        eng::Log::Warning("error while deleting user level : " + SlotError(slot));
        return false;
    }
    auto& fs = eng::Files::System();
    // A file that is already gone counts as deleted, so repeating the call succeeds.
    if (!fs.Exists(path)) return true;
    if (!fs.Remove(path)) {
        eng::Log::Warning("error while deleting user level : could not remove " + path);
        return false;
    }
    return true;
}

}  // namespace tg
