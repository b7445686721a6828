/*
 * Checks how a finished run is reported, on reports filled in by hand with no simulation behind
 * them. One test follows each field into the JSON and its text form; the other checks the outcome
 * word, which is not stored but worked out from the hero's state.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "app/SimReport.h"

namespace {

TEST(SimReport, WritesEveryFieldUnderItsName) {
    tg::SimReport r;
    r.steps = 420;
    r.hero = tg::SimReport::HeroInfo{"PLAYING", {3, 1}, "NONE"};
    r.diamondsCollected = 2;
    r.diamondsRequired = 5;
    r.exitsOpen = false;
    // The nearest float to 117.98 is about 117.980003, so widening it to double and printing that
    // would show the extra digits. The text check below guards against this.
    r.timer = 117.98f;
    r.lives = 3;
    r.lines = {"#####", "#@.*#", "#####"};
    const nlohmann::ordered_json j = r.ToJson();

    // The order of the keys is part of the check: ordered_json keeps them as inserted, where plain
    // nlohmann::json would sort them by name.
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"steps", "outcome", "hero", "diamonds", "exitsOpen", "timer", "lives",
                                              "lines"}));
    EXPECT_EQ(j["steps"], 420);
    EXPECT_EQ(j["outcome"], "running");
    EXPECT_EQ(j["hero"]["state"], "PLAYING");
    EXPECT_EQ(j["hero"]["cell"], nlohmann::json::array({3, 1}));
    EXPECT_EQ(j["hero"]["death"], "NONE");
    EXPECT_EQ(j["diamonds"]["collected"], 2);
    EXPECT_EQ(j["diamonds"]["required"], 5);
    EXPECT_EQ(j["exitsOpen"], false);
    EXPECT_EQ(j["lives"], 3);
    EXPECT_EQ(j["lines"][1], "#@.*#");
    // Whole steps of 0.02 s print as the two decimals they are.
    EXPECT_NE(r.ToText().find("\"timer\": 117.98,"), std::string::npos) << r.ToText();
    // Written as it is made, the same text.
    std::ostringstream written;
    r.WriteTo(written);
    EXPECT_EQ(written.str(), r.ToText());
}

TEST(SimReport, OutcomeFollowsTheHero) {
    struct Case {
        std::optional<tg::SimReport::HeroInfo> hero;
        const char* outcome;
    };
    // Only WON and DEAD end a run. A hero in EXITING still counts as running, and so does a report
    // with no hero.
    const Case cases[] = {
        {std::nullopt, "running"},
        {tg::SimReport::HeroInfo{"LIMBO", {0, 0}, "NONE"}, "running"},
        {tg::SimReport::HeroInfo{"EXITING", {0, 0}, "NONE"}, "running"},
        {tg::SimReport::HeroInfo{"WON", {0, 0}, "NONE"}, "won"},
        {tg::SimReport::HeroInfo{"DEAD", {0, 0}, "CRUSHED"}, "dead"},
    };
    for (const Case& c : cases) {
        tg::SimReport r;
        r.hero = c.hero;
        EXPECT_EQ(r.Outcome(), c.outcome);
        EXPECT_EQ(r.ToJson()["outcome"], c.outcome);
    }
    // With no hero the key stays in the JSON with a null value, so a reader can test for null
    // without first looking for the key.
    tg::SimReport none;
    EXPECT_TRUE(none.ToJson()["hero"].is_null());
}

}  // namespace
