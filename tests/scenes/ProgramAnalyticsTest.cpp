// The screens' reports by name reach their GameAnalytics operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "scenes/ServiceAdapters.h"
#include "support/RecordingAnalyticsClient.h"

namespace {

// Sends each report name through ProgramAnalytics and compares what the recording client received,
// in order, with the names sent. The log is captured as well, to show that deaths are reported by
// cause and that a known name raises no warning. A last, unknown name must warn and send nothing.
TEST(ProgramAnalyticsTest, EveryScreenReportGoesOutUnderItsOwnName) {
    const std::vector<std::string> names = {
        "e_start_game",
        "e_exit_game",
        "e_show_about",
        "e_open_editor_menu",
        "e_show_leaderboard",
        "e_p_start_level",
        "e_p_use_reward",
        "e_p_dead_cause_none",
        "e_p_dead_crushed",
        "e_p_dead_enemy",
        "e_p_dead_explosion",
        "e_p_dead_timeout",
        "e_p_lose_life",
        "e_p_retry",
        "e_p_game_over",
        "e_p_win_perfect",
        "e_p_win_normal",
        "e_p_unlock_next_level",
        "e_p_adv_won",
        "e_p_user_level_won",
        "e_p_exit",
        "e_p_ad_extra_life",
        "e_p_ad_extra_life_rewarded",
        "e_show_options",
    };
    tgtest::RecordingAnalyticsClient client;
    tgtest::MakeAnalyticsReady(client);
    // Turned on before the sends, as the check for the EXPLOSION line reads the debug log.
    tg::GameAnalytics::DebugLog = true;
    eng::LogCapture log;
    tg::ProgramAnalytics reports;
    for (const std::string& n : names) reports.SendEvent(n);
    reports.SetCurrentScreen("s_play");
    std::vector<std::string> expected = names;
    // A screen change is recorded in the same list as the events, so it is expected last: 24
    // events and one screen make 25.
    expected.push_back("s_play");
    EXPECT_EQ(client.Names(), expected);
    EXPECT_TRUE(log.Contains("Analytics: send play dead by EXPLOSION")) << "deaths go through the cause";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);

    reports.SendEvent("e_p_something_new");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Analytics: no report named e_p_something_new"));
    EXPECT_EQ(client.Names().size(), expected.size());
    // The client is a local of this test, so the program-wide analytics must let go of it before
    // it is destroyed.
    tgtest::ForgetAnalytics();
}

}  // namespace
