// The slot menu: which slots are used, free or disabled, and where a click leads.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorMenuController.h"
#include "editor/LevelSlotButton.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"

namespace tg::testing {
namespace {

using eStatus = LevelSlotButton::eStatus;

class SlotMenuTest : public EditorTest {
protected:
    // Null stands both for a missing object and for an object without the component, so a caller
    // that cannot be sure checks the result.
    LevelSlotButton* Slot(int s) {
        eng::GameObject* o = scene().Find("slot_" + std::to_string(s), true);
        return o ? o->GetComponent<LevelSlotButton>() : nullptr;
    }
    // "U" used, "F" free, "D" disabled, one letter a slot.
    std::string Statuses() {
        // A slot that cannot be found ends the string with "?". If slot 2 were missing, the result
        // might read "UF?", which shows where the search stopped.
        std::string out;
        for (int s = 0; s < EditorMenuController::MAX_SLOTS; ++s) {
            LevelSlotButton* b = Slot(s);
            if (!b) return out + "?";
            out += b->Status() == eStatus::USED ? 'U' : b->Status() == eStatus::FREE ? 'F' : 'D';
        }
        return out;
    }
};

TEST_F(SlotMenuTest, SlotsShowWhichFilesExist) {
    // Free slots reach up to the one after the last used slot, and the rest are disabled. With
    // files 0 and 3, slots 1, 2 and 4 are free. With file 11 the lower ones are free and nothing
    // follows it. With no file, slot 0 alone is free.
    struct Case {
        std::vector<int> files;
        std::string statuses;
        std::vector<std::string> labels;  // of slots 0, 1, 3, 4 and 11
    } cases[] = {
        {{}, "FDDDDDDDDDDD", {"+", "-", "-", "-", "-"}},
        {{0, 3}, "UFFUFDDDDDDD", {"1", "+", "4", "+", "-"}},
        {{11}, "FFFFFFFFFFFU", {"+", "+", "+", "+", "12"}},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, or files from the case before would still count as
        // used. It is then made again for the new files.
        std::filesystem::remove_all(userDir);
        std::filesystem::create_directories(userDir);
        for (int f : c.files) WriteSlot(f, "#@&#\n");
        OpenMenu();
        EXPECT_EQ(Statuses(), c.statuses);
        // These slots cover the first, a gap, the last used one, its follower and the end of the
        // row. A used slot shows its number counted from one, so slot 11 reads "12"; a free one
        // shows "+" and a disabled one "-".
        const int shown[] = {0, 1, 3, 4, 11};
        for (size_t i = 0; i < 5; ++i) {
            LevelSlotButton* b = Slot(shown[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Label()->text, c.labels[i]) << "slot " << shown[i];
            EXPECT_EQ(b->Button()->Interactable(), b->Status() != eStatus::DISABLED) << "slot " << shown[i];
            const eng::Color want = b->Status() == eStatus::USED   ? data.UsedSlotColor
                                    : b->Status() == eStatus::FREE ? data.FreeSlotColor
                                                                   : data.DisabledSlotColor;
            EXPECT_EQ(b->Button()->colors.normalColor, want) << "slot " << shown[i];
        }
    }
}

TEST_F(SlotMenuTest, AClickOpensTheEditorOnThatSlotUnlessItIsDisabled) {
    // A file in slot 0 makes slot 1 free and leaves slot 2 disabled, which gives one button of
    // each kind.
    WriteSlot(0, "#@&#\n");
    OpenMenu();
    Slot(2)->Button()->Press();  // disabled: beyond the slot after the last used one
    EXPECT_TRUE(scenes.loaded.empty());
    EXPECT_TRUE(analytics.events.empty());

    Slot(1)->Button()->Press();  // free
    // The free slot goes first and sets the new-level flag, so the click on the used slot has to
    // clear it again. Scene loads are recorded here, and the same menu can take both clicks.
    EXPECT_EQ(UserLevels::CurrentSaveSlot, 1);
    EXPECT_TRUE(UserLevels::IsCurrentSlotNewlyCreatedLevel);
    Slot(0)->Button()->Press();  // used
    EXPECT_EQ(UserLevels::CurrentSaveSlot, 0);
    EXPECT_FALSE(UserLevels::IsCurrentSlotNewlyCreatedLevel);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"e_open_editor_1", "e_open_editor_0"}));
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"editor - edit", "editor - edit"}));

    menu.exitButton->Press();
    EXPECT_EQ(scenes.loaded.back(), "main menu");
}

TEST_F(SlotMenuTest, AStatusOutsideTheThreeShowsAQuestionMarkAndKeepsTheButtonAsItWas) {
    OpenMenu();
    LevelSlotButton* b = Slot(0);
    // The value 7 names no status. The enum can still hold it, so SetStatus needs an answer for
    // it.
    b->SetStatus(static_cast<eStatus>(7));
    EXPECT_EQ(b->Label()->text, "?");
    EXPECT_EQ(b->Button()->colors.normalColor, eng::Color::White());
    EXPECT_TRUE(b->Button()->Interactable());
}

}  // namespace
}  // namespace tg::testing
