// The editor among the game's screens: a level played from the editor comes back to it
// through the interstitial stop, opened from the file it was saved to; a level played from
// the command line ends the program instead.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "engine/Scene.h"
#include "levels/GameScenes.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "scenes/GameSceneRegistry.h"
#include "scenes/SceneChange.h"
#include "support/FaultyDisk.h"

namespace tg::testing {
namespace {

class EditorFlowTest : public EditorTest {
protected:
    void OnEngineStarted() override { RegisterGameScenes(*engine, GameContext::Program()); }
    LevelEditorController* Editor() { return scene().FindObjectOfType<LevelEditorController>(); }
    // A diamond painted on a new slot, the level played and left with continue.
    void PlayOnceFromANewSlot();
};

TEST_F(EditorFlowTest, AfterAUserLevelRunTheEditorReopensTheSlotAsItWasPainted) {
    // The save before the run reaches the disk, or fails on a full one and is kept in memory.
    for (const bool diskFull : {false, true}) {
        SCOPED_TRACE(diskFull ? "full disk" : "disk");
        auto disk = std::make_shared<tgtest::FaultyDisk>();
        disk->refuseWritesWith = diskFull ? ENOSPC : 0;
        eng::Files::SetFileSystem(disk);
        std::filesystem::remove(SlotPath(3));
        UserLevels::ForgetUnsaved();
        PlayOnceFromANewSlot();
        EXPECT_EQ(std::filesystem::exists(SlotPath(3)), !diskFull);
    }
}

void EditorFlowTest::PlayOnceFromANewSlot() {
    UserLevels::CurrentSaveSlot = 3;
    UserLevels::IsCurrentSlotNewlyCreatedLevel = true;
    engine->LoadScene(GameScenes::EDITOR_EDIT);
    Frame();
    ASSERT_NE(Editor(), nullptr);
    Editor()->OnEditorButtonClicked(
        Button<EntityButton>([&](const EntityButton& b) { return b.Entity() == &Cat().Diamond; }));
    Editor()->OnMapTouched({2, 2}, true);
    Editor()->OnPlayClicked();
    Frame();
    ASSERT_EQ(scene().Name(), GameScenes::PLAY);
    EXPECT_EQ(PlayState::Current.Mode, PlayMode::USER_LEVEL);
    EXPECT_EQ(PlayState::Current.LevelSlot, 3);
    EXPECT_EQ(PlayState::Current.LevelTitle(), "USER LEVEL 4");
    GameController* gc = scene().FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);

    gc->OnContinueClicked();
    // Through the interstitial stop, which has no ad to show here.
    for (int i = 0; i < 10 && scene().Name() != GameScenes::EDITOR_EDIT; ++i) Frame();
    ASSERT_EQ(scene().Name(), GameScenes::EDITOR_EDIT);
    Frame();  // the editor opens its slot when it starts
    EXPECT_FALSE(UserLevels::IsCurrentSlotNewlyCreatedLevel);
    EXPECT_EQ(Editor()->EntityAt({2, 2}), &Cat().Diamond) << "opened as saved";
    EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(EditorFlowTest, ALevelGivenOnTheCommandLineEndsTheProgramInsteadOfOpeningTheEditor) {
    SceneChange::SetOneLevelLaunch(true);
    PlayState::Current = PlayState{};
    PlayState::Current.Mode = PlayMode::USER_LEVEL;
    SceneChange::Go(GameScenes::EDITOR_EDIT);
    SceneChange::SetOneLevelLaunch(false);
    EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace tg::testing
