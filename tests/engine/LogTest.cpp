/*
 * Checks that a LogCapture collects the lines logged while it is alive, with their level and text,
 * and that the echo to stderr can be switched apart from it. Captures nest without taking lines
 * from each other. The echo switch is static, so the tests that turn it off turn it on again for
 * those that follow.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Log.h"

using namespace eng;

namespace {

TEST(LogTest, CaptureRecordsLinesWithTheirLevels) {
    LogCapture capture;
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("error while loading options: bad");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[2].text, "error while loading options: bad");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "loading options"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "loading options"));
    EXPECT_TRUE(capture.Contains("careful"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_STREQ(Log::LevelName(LogLevel::Warning), "warning");
}

TEST(LogTest, CaptureSeesOnlyLinesOfItsLifetime) {
    Log::Info("before");
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("during");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Info("after");
    // The outer capture was alive for "during" and "after", so it holds 2 lines although the inner
    // one got the first of them too.
    EXPECT_EQ(outer.Lines().size(), 2u);
    EXPECT_FALSE(outer.Contains("before"));
}

TEST(LogTest, LinesFromManyThreadsAllArrive) {
    LogCapture capture;
    Log::SetEcho(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 250; ++i) Log::Info("worker line");
        });
    // All workers must be joined before counting, so that 4 threads of 250 lines give exactly
    // 1000.
    for (auto& t : threads) t.join();
    Log::SetEcho(true);
    EXPECT_EQ(capture.Count(LogLevel::Info), 1000u);
}

TEST(LogTest, EchoWritesTheLevelPrefixToStderr) {
    ::testing::internal::CaptureStderr();
    Log::Warning("look");
    Log::SetEcho(false);
    Log::Error("hidden");
    Log::SetEcho(true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] look\n");
}

}  // namespace
