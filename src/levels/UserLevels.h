#pragma once
// The player's own levels, one text file per slot in the per-user data folder, and the slot
// the editor is working on.
#include <string>
#include <vector>

namespace tg {

class UserLevels {
public:
    static constexpr int MAX_SLOTS = 12;
    static const std::vector<std::string> DEFAULT_NEW_LEVEL;

    static int CurrentSaveSlot;
    static bool IsCurrentSlotNewlyCreatedLevel;

    static bool IsValidSlot(int slot) { return slot >= 0 && slot < MAX_SLOTS; }
    static std::string GetLevelFilePath(int slot);
    static bool Exists(int slot);
    // Highest slot below maxSlots (capped to MAX_SLOTS) holding a file; -1 when none.
    static int FindLastUsedSlot(int maxSlots);

    // Removes what saves killed part-way left beside the slot files; run at start.
    static void ClearStaleTempFiles();

    // All three act on CurrentSaveSlot and never throw: failures are logged warnings.
    // Load falls back to DEFAULT_NEW_LEVEL when the file cannot be read (and says so in
    // readFailed, when given).
    // A level whose save failed is kept in memory for the rest of the launch: its slot counts
    // as used, Load gives it back, and the next save of the slot (or RetryUnsaved) writes it.
    static std::vector<std::string> Load(bool* readFailed = nullptr);
    static bool Save(const std::vector<std::string>& lines);
    // The slot's file holds something that is no level (the editor could not use it): it is
    // kept aside as a .bad file before the next save writes the slot. Load marks an
    // unreadable file so itself.
    static void KeepFileAsideBeforeSaving();
    static bool Delete();

    // Whether some slot holds a level only in memory.
    static bool HasUnsaved();
    // Writes every level kept in memory; true when none is left unsaved.
    static bool RetryUnsaved();
    // Forgets the levels kept in memory (tests: a new launch).
    static void ForgetUnsaved();
};

}  // namespace tg
