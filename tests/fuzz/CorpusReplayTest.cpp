// Every input kept in tests/fuzz/corpus/<target>/, fed once to its fuzz target's entry point:
// the seeds, and each input a fuzzer once broke something with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzEntries.h"
#include "engine/Log.h"

namespace tgfuzz {
// Found by argument-dependent lookup, which is why it stands in the namespace of Target; a failed
// test then prints the target's name instead of raw bytes.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace tgfuzz

namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list, which the test then reports as a failure. The paths are
// sorted because directory iteration has no fixed order.
std::vector<fs::path> CorpusOf(const std::string& target) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(TG_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
    if (fs::is_directory(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusReplay : public testing::TestWithParam<tgfuzz::Target> {
protected:
    void SetUp() override { tgfuzz::Prepare(); }
    // Prepare() turns the log's echo off, so it is turned on again for whatever test runs next.
    void TearDown() override { eng::Log::SetEcho(true); }
};

TEST_P(CorpusReplay, EveryKeptInputPasses) {
    const tgfuzz::Target& target = GetParam();
    const auto files = CorpusOf(target.name);
    EXPECT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const fs::path& file : files) {
        // Binary mode keeps line ends and zero bytes as they are in the file.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        // An entry returns an empty string when all held, otherwise a sentence saying what broke.
        EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(data.data()), data.size()), "") << file;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, CorpusReplay, testing::ValuesIn(tgfuzz::Targets()),
                         [](const testing::TestParamInfo<tgfuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

// The reverse check: a folder whose name matches no target would never be replayed, and nothing
// else would tell.
TEST(CorpusReplaySet, EveryCorpusFolderBelongsToATarget) {
    for (const auto& e : fs::directory_iterator(fs::path(TG_SOURCE_DIR) / "tests" / "fuzz" / "corpus"))
        EXPECT_NE(tgfuzz::FindTarget(e.path().filename().string()), nullptr) << e.path();
}

}  // namespace
