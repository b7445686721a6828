// What the tools read from the paths on their command line: plain files, and pipes read to
// their end, while a folder and a device that never ends are refused with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "AppTestSupport.h"
#include "app/ToolInput.h"

namespace {

TEST(ToolInput, ReadsPlainFilesAndPipesToTheirEnd) {
    tgtest::ScratchDir dir;
    const std::string file = dir.Write("level.txt", "#####\n#@.&#\n#####\n");
    std::string error;
    EXPECT_EQ(tg::ReadToolInput(file, "level", error), "#####\n#@.&#\n#####\n") << error;

    // A pipe whose writer comes after the reader opened it, and writes more than one read takes.
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big(200000, '-');
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << big; });
    const auto piped = tg::ReadToolInput(fifo, "input", error);
    writer.join();
    ASSERT_TRUE(piped) << error;
    EXPECT_EQ(*piped, big);
}

TEST(ToolInput, APipeNobodyWritesToIsSaidToBeWaitedForOnce) {
    tgtest::ScratchDir dir;
    const std::string fifo = dir.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::mutex mutex;
    std::condition_variable said;
    std::vector<std::string> notes;
    auto note = [&](const std::string& text) {
        std::lock_guard lock(mutex);
        notes.push_back(text);
        said.notify_all();
    };
    // The writer comes only once the wait has been told.
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        said.wait(lock, [&] { return !notes.empty(); });
        lock.unlock();
        std::ofstream(fifo, std::ios::binary) << "#@&#\n";
    });
    std::string error;
    const auto piped = tg::ReadToolInput(fifo, "level", error, tg::MAX_TOOL_INPUT_BYTES, note, 0.05);
    writer.join();
    EXPECT_EQ(piped, "#@&#\n") << error;
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "waiting for the level from '" + fifo +
                            "': nothing has come yet (a pipe nobody writes to? Ctrl+C stops)");

    // A file that is there at once is read without a word, and without waiting for the note.
    notes.clear();
    EXPECT_TRUE(
        tg::ReadToolInput(dir.Write("level.txt", "#@&#\n"), "level", error, tg::MAX_TOOL_INPUT_BYTES, note, 60));
    EXPECT_TRUE(notes.empty());
}

TEST(ToolInput, RefusesFoldersMissingFilesAndEndlessDevices) {
    tgtest::ScratchDir dir;
    struct Case {
        std::string path;
        size_t limit;
        std::string error;
    };
    const Case cases[] = {
        {dir.Path(""), tg::MAX_TOOL_INPUT_BYTES, "cannot read level file '" + dir.Path("") + "': it is a folder"},
        {dir.Path("none.txt"), tg::MAX_TOOL_INPUT_BYTES,
         "cannot read level file '" + dir.Path("none.txt") + "': No such file or directory"},
        {"/dev/zero", 100000, "cannot read level file '/dev/zero': it holds more than 100000 bytes"},
        {"/dev/zero", tg::MAX_TOOL_INPUT_BYTES, "cannot read level file '/dev/zero': it holds more than 64 MiB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(tg::ReadToolInput(c.path, "level", error, c.limit)) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
