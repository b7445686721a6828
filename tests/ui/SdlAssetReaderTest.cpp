// The packaged assets read through SDL: plain files only, so that a level file name that
// ends up naming a folder or a pipe gives nothing instead of a "size" no memory can hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/SdlAssetReader.h"

TEST(SdlAssetReader, ReadsFilesAndRefusesFoldersAndPipes) {
    const auto root = std::filesystem::temp_directory_path() / ("tg_sdl_assets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "LevelsPacks/p");
    std::ofstream(root / "LevelsPacks/p/a.txt") << "#@&#\n";
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0644), 0);
    eng::sdl::SdlAssetReader reader(root.string());
    EXPECT_EQ(reader.Read("LevelsPacks/p/a.txt"), "#@&#\n");
    for (const char* path : {"LevelsPacks/p", "LevelsPacks/p/", "LevelsPacks", "", "pipe", "LevelsPacks/p/missing"})
        EXPECT_EQ(reader.Read(path), std::nullopt) << path;
    std::filesystem::remove_all(root);
}
