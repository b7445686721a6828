#pragma once
// The main menu as the game builds it, on a headless engine of a chosen size: the shipped
// assets and packs (or packs of a test's own), a scratch user folder and preferences, the
// test advertising client, the recording analytics, a game-services client the test answers
// by hand, and a context of its own whose scene changes are recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/GoogleAdController.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SaveTroubles.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/GameServicesClient.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PacksHolder.h"
#include "levels/PlayState.h"
#include "menus/AboutPanel.h"
#include "menus/MainMenuController.h"
#include "menus/OptionsPanel.h"
#include "menus/PackView.h"
#include "menus/PacksPanel.h"
#include "menus/RewardPanel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "scenes/MainMenuData.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ServiceAdapters.h"
#include "support/FakeAdClient.h"
#include "support/RecordingAnalyticsClient.h"
#include "world/TilesAndEntities.h"

namespace tgtest {

// Only notes the names: no scene is loaded, so the menu stays in place after a level button is
// pressed.
struct RecordingScenes : tg::ISceneChanger {
    std::vector<std::string> loaded;
    void LoadScene(const std::string& name) override { loaded.push_back(name); }
};

// Sign-ins and score reports wait for the test to answer them.
struct FakeGameServices : tg::IGameServicesClient {
    int initializations = 0;
    bool debugLog = false;
    bool signedIn = false;
    std::vector<std::function<void(bool, const std::string&)>> signIns;
    std::vector<int64_t> scores;
    std::vector<std::function<void(bool)>> scoreAnswers;
    std::vector<std::string> shown;

    void Initialize(const tg::GameServicesConfig&) override { ++initializations; }
    void SetDebugLog(bool on) override { debugLog = on; }
    // SignIn does not touch this flag. A test that answers a sign-in has to set it itself if the
    // game is to see the player as signed in.
    bool IsSignedIn() const override { return signedIn; }
    void SignIn(std::function<void(bool, const std::string&)> answer) override { signIns.push_back(std::move(answer)); }
    void ReportScore(int64_t score, const std::string&, std::function<void(bool)> answer) override {
        // The score and its answer are added together, so the same index in both lists belongs to
        // one report.
        scores.push_back(score);
        scoreAnswers.push_back(std::move(answer));
    }
    void ShowLeaderboard(const std::string& id) override { shown.push_back(id); }
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        userDir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "menus" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(userDir);
        std::filesystem::create_directories(userDir);
        eng::Files::SetUserDir(userDir.string());
        eng::Prefs::CloseForTests();
        eng::Prefs::Open(eng::Files::UserPath("prefs.json"));
        tg::TilesAndEntities::Shared();
        eng::SaveTroubles::ResetForNewLaunch();
        eng::AudioClips::Clear();
        savedRandom = eng::Random::Shared().GetState();
        tg::MainMenuController::ResetForNewLaunch();
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(&ads);
        ads.loadsAtOnce = true;
        MakeAnalyticsReady(analytics);
        tg::PlayState::Current = tg::PlayState{};
        tg::GameAchievements::DiamondsWon = 0;
        context.SetPlay(tg::PlayState::Current);
        context.SetScenes(&scenes);
        context.SetPacks(&holder);
        context.SetAds(&programAds);
        context.SetAnalytics(&programAnalytics);
        context.SetGameServices(&services);
    }
    void TearDown() override {
        engine.reset();
        eng::Input::Reset();
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(nullptr);
        ForgetAnalytics();
        tg::MainMenuController::ResetForNewLaunch();
        tg::PlayState::Current = tg::PlayState{};
        tg::GameAchievements::DiamondsWon = 0;
        eng::Prefs::CloseForTests();
        eng::Random::Shared().SetState(savedRandom);
    }

    // The shipped packs, or those given.
    void UsePacks(std::vector<std::shared_ptr<tg::LevelsPack>> packs = {}) {
        holder.LoadProblems.clear();
        holder.Packs = packs.empty() ? tg::LevelsPackLoader::LoadAll(nullptr, &holder.LoadProblems) : std::move(packs);
    }
    // A level pack over the shipped files of a folder, the first n of them.
    static std::shared_ptr<tg::LevelsPack> LevelPack(const std::string& dir, int n, bool cheat = false) {
        auto shipped = tg::LevelsPackLoader::LoadPack(dir);
        auto p = std::make_shared<tg::LevelsPack>(*shipped);
        p->LevelFiles.resize(static_cast<size_t>(n));
        p->DevCheatUnlocked = cheat;
        return p;
    }
    // Builds the main menu (its creation runs at once) and runs frames frames.
    tg::MainMenuScene::Objects OpenMenu(int frames = 1, int width = 1280, int height = 720) {
        if (holder.Packs.empty()) UsePacks();
        engine.reset();
        platform = std::make_unique<eng::HeadlessPlatform>(width, height);
        eng::Screen::width = width;
        eng::Screen::height = height;
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("main menu", [this](eng::Scene& scene) {
            menu = tg::MainMenuScene::BuildObjects(scene, context, info, data);
        });
        engine->LoadScene("main menu");
        menu.controller->QuitApplication = [this] { ++quits; };
        Frames(frames);
        return menu;
    }
    void Frames(int n) { platform->RunFrames(*engine, n); }
    bool Reported(const std::string& name) const {
        for (const auto& n : analytics.Names())
            if (n == name) return true;
        return false;
    }
    tg::PackView* Page(size_t i) const { return menu.packs->Views().at(i); }

    std::filesystem::path userDir;
    eng::Random::State savedRandom;
    FakeAdClient ads;
    RecordingAnalyticsClient analytics;
    FakeGameServices services;
    RecordingScenes scenes;
    // The screens' services over the controller and the analytics above, as in the program.
    tg::ProgramAds programAds;
    tg::ProgramAnalytics programAnalytics;
    tg::PacksHolder holder;  // not in a scene: the menu only reads its packs
    tg::GameContext context;
    tg::GameGlobalsInfo info;
    tg::MainMenuData data;
    // Declared before the engine: members are destroyed in reverse order, so the platform outlives
    // the engine that points to it.
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    // Points into the current scene. After another OpenMenu, pages and panels fetched before must
    // be fetched again.
    tg::MainMenuScene::Objects menu;
    int quits = 0;
};

}  // namespace tgtest
