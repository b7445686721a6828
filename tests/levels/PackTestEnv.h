#pragma once
// Test surroundings for the pack, adventure and user-level suites: the packaged assets (or a
// scratch asset folder), a scratch user folder and an empty preference store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SaveTroubles.h"
#include "levels/UserLevels.h"
#include "world/TilesAndEntities.h"

namespace tg::testing {

inline std::filesystem::path ScratchDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "levels" /
                                (std::string(info->test_suite_name()) + "." + info->name()) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string LinesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Reads the shipped assets; the user folder and the preferences start empty.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
        userDir = ScratchDir("user");
        eng::Files::SetUserDir(userDir.string());
        eng::Prefs::CloseForTests();
        eng::Prefs::Open(eng::Files::UserPath("prefs.json"));
        UserLevels::ForgetUnsaved();
        eng::SaveTroubles::ResetForNewLaunch();
        TilesAndEntities::Shared();  // loaded from the shipped assets before any switch
        savedRandom = eng::Random::Shared().GetState();
    }
    void TearDown() override {
        eng::Prefs::CloseForTests();
        eng::Random::Shared().SetState(savedRandom);
    }

    // Switches the asset reader to a scratch folder of the test's own files.
    std::filesystem::path UseScratchAssets() {
        assetDir = ScratchDir("assets");
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(assetDir.string()));
        return assetDir;
    }

    const TilesAndEntities& Catalogue() {
        TilesAndEntities* c = TilesAndEntities::Shared();
        if (!c) {
            ADD_FAILURE() << "catalogue.json did not load";
            static TilesAndEntities fallback;
            return fallback;
        }
        return *c;
    }

    std::filesystem::path userDir;
    std::filesystem::path assetDir;
    eng::Random::State savedRandom;
};

}  // namespace tg::testing
