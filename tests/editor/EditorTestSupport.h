/*
 * Sets up and drives the editor screens for the tests. SetUp puts the process-wide file,
 * preference and slot state in place before the engine fixture starts; OpenEditor and OpenMenu
 * then register a scene whose builder fills `edit` or `menu` with the objects it made. The Pick
 * helpers press real palette buttons, while Stroke talks to the controller directly. Scene changes
 * and analytics events go to recorders, so after a press of Play or Exit the screen is still there
 * to be checked. Opening a screen again refills these structs, so references taken from the
 * earlier screen must no longer be used.
 */
#pragma once
// The editor's screens on a headless engine: the shipped catalogue and editor settings, a
// scratch user folder for the slot files, a play state, analytics and scene changes of the
// test's own, and helpers that touch the map, press buttons and read the slot files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/EditorContext.h"
#include "editor/EntityButton.h"
#include "editor/LevelEditorController.h"
#include "editor/TileButton.h"
#include "editor/ToolButton.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/SaveTroubles.h"
#include "engine/ui/Button.h"
#include "levels/PlayState.h"
#include "levels/UserLevels.h"
#include "scenes/EditorEditScene.h"
#include "scenes/EditorMenuScene.h"
#include "scenes/EditorSceneData.h"
#include "support/HeadlessEngineTest.h"
#include "world/TilesAndEntities.h"

namespace tg::testing {

class RecordingAnalytics : public IAnalytics {
public:
    std::vector<std::string> events;
    void SendEvent(const std::string& name) override { events.push_back(name); }
};

// A requested scene is noted but not loaded, so a test can go on reading the controller after
// leaving the screen.
class RecordingScenes : public ISceneChanger {
public:
    std::vector<std::string> loaded;
    void LoadScene(const std::string& name) override { loaded.push_back(name); }
};

// The folder is named after the running test and emptied on every call, so slot files from an
// earlier run can't be taken for this one's. It must be called from within a test, as GoogleTest
// has no current test info outside one.
inline std::filesystem::path EditorScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "editor" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class EditorTest : public HeadlessEngineTest {
protected:
    // The base SetUp comes last, so that assets, user folder and slot state are ready when it
    // runs. The file system, slot number and unsaved levels are static and survive a test;
    // resetting them here undoes a faulty disk or a kept level left by the test before.
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
        userDir = EditorScratchDir();
        eng::Files::SetUserDir(userDir.string());
        eng::Prefs::CloseForTests();
        data = EditorSceneData::LoadFromAssets();
        UserLevels::CurrentSaveSlot = 0;
        UserLevels::IsCurrentSlotNewlyCreatedLevel = true;
        UserLevels::ForgetUnsaved();
        eng::SaveTroubles::ResetForNewLaunch();
        HeadlessEngineTest::SetUp();
    }

    TilesAndEntities& Cat() { return *TilesAndEntities::Shared(); }

    // The context points at members of this fixture, so a screen built with it must not outlive
    // the test.
    EditorContext Context() {
        EditorContext c;
        c.Refs = TilesAndEntities::Shared();
        c.Play = &play;
        c.Analytics = &analytics;
        c.Scenes = &scenes;
        return c;
    }

    // The editing screen on a slot, new or saved, one frame after it opened.
    LevelEditorController& OpenEditor(int slot, bool isNew) {
        // The screen learns its slot from these two statics, so they are set before the scene is
        // loaded.
        UserLevels::CurrentSaveSlot = slot;
        UserLevels::IsCurrentSlotNewlyCreatedLevel = isNew;
        engine->RegisterScene("editor - edit",
                              [this](eng::Scene& s) { edit = EditorEditScene::BuildObjects(s, Context(), data); });
        engine->LoadScene("editor - edit");
        // The builder has to have run before `edit.controller` is followed, and the editor opens
        // its slot when it starts.
        Frame();
        return *edit.controller;
    }
    EditorMenuScene::Objects OpenMenu() {
        engine->RegisterScene("editor - menu",
                              [this](eng::Scene& s) { menu = EditorMenuScene::BuildObjects(s, Context(), data); });
        engine->LoadScene("editor - menu");
        Frame();
        return menu;
    }
    // Each frame lasts 0.02 seconds; tests that wait for a delay work out their frame count from
    // that number.
    void Frame(int n = 1) { platform->RunFrames(*engine, n, 0.02); }

    template <class T>
    T* Button(const std::function<bool(const T&)>& which) {
        for (T* b : scene().FindObjectsOfType<T>(true))
            if (which(*b)) return b;
        // This marks the test as failed and returns null. Pick() then stops at its own assertion,
        // but that ends Pick() alone, and the test itself runs on.
        ADD_FAILURE() << "no such palette button";
        return nullptr;
    }
    // Clicks a palette button through its on-screen button.
    void Pick(BaseEditorButton* b) {
        ASSERT_NE(b, nullptr);
        b->gameObject().GetComponent<eng::ui::Button>()->Press();
    }
    void PickTile(const GameTile& tile) {
        // Catalogue entries are compared by address, so the tile must come from Cat() and not be a
        // copy.
        Pick(Button<TileButton>([&](const TileButton& b) { return b.Tile() == &tile; }));
    }
    void PickEntity(const EntityTemplate& tmpl) {
        Pick(Button<EntityButton>([&](const EntityButton& b) { return b.Entity() == &tmpl; }));
    }
    void PickTool(eTool tool) {
        Pick(Button<ToolButton>([&](const ToolButton& b) { return b.Tool() == tool; }));
    }
    // A press on the first cell, dragged over the others, then let go.
    void Stroke(const std::vector<eng::Vec2i>& cells) {
        // The first cell is sent as a press and the others as a drag, which matters to tools that
        // act on a press alone, such as the zoom. EndStroke() closes the stroke, so that all its
        // cells make a single undo step.
        for (size_t i = 0; i < cells.size(); ++i) edit.controller->OnMapTouched(cells[i], i == 0);
        edit.controller->EndStroke();
    }

    std::string SlotPath(int slot) const {
        return (userDir / ("user_level_" + std::to_string(slot) + ".txt")).string();
    }
    void WriteSlot(int slot, const std::string& text) const { std::ofstream(SlotPath(slot), std::ios::binary) << text; }
    std::string ReadFile(const std::string& path) const {
        // A missing file reads as an empty string, so tests that care about the difference also
        // ask whether the file exists. Binary mode keeps the bytes as written.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every line gets a line end, the last one too, which is the form in which slot files are
    // saved.
    static std::string Text(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }

    std::filesystem::path userDir;
    EditorSceneData data;
    PlayState play;
    RecordingAnalytics analytics;
    RecordingScenes scenes;
    EditorEditScene::Objects edit;
    EditorMenuScene::Objects menu;
};

}  // namespace tg::testing
