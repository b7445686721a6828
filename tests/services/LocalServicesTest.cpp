// The bundle of local services: its switches, and what it installs behind the game's
// service interfaces for its lifetime.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "ads/GoogleAdController.h"
#include "analytics/GameAnalytics.h"
#include "services/LocalGameServices.h"
#include "services/LocalServices.h"
#include "support/HeadlessEngineTest.h"
#include "support/RecordingAnalyticsClient.h"

namespace {

using tg::ServiceSwitches;

// Checks the bundle of local services from outside: the words its switches accept, what it puts
// behind the game's static hooks, and where its worker gets its time. Construction installs and
// destruction takes the ad client out again, so each bundle lives in its own braces and the hooks
// are looked at afterwards. The analytics state is static too and is cleared by hand at the end.
TEST(ServiceSwitchesTest, EachSwitchTakesOnlyItsOwnWords) {
    struct Case {
        ServiceSwitches switches;
        const char* error;  // empty: accepted
    };
    // Words in the order ads, analytics, sign-in. The lists differ: slow is for ads alone, and off
    // is for ads and analytics but not sign-in. Each refused row has one bad word, so the message
    // must name that switch.
    const std::vector<Case> cases = {
        {{"ok", "ok", "ok"}, ""},
        {{"fail", "fail", "fail"}, ""},
        {{"slow", "off", "ok"}, ""},
        {{"off", "ok", "ok"}, ""},
        {{"sometimes", "ok", "ok"}, "--ads must be ok, fail, slow or off, not 'sometimes'"},
        {{"ok", "slow", "ok"}, "--analytics must be ok, fail or off, not 'slow'"},
        {{"ok", "ok", "off"}, "--sign-in must be ok or fail, not 'off'"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.switches.Check(), c.error);
}

TEST(LocalServicesTest, InstalledForItsLifetimeByTheSwitches) {
    tgtest::ScratchUserDir dir;
    {
        // This worker is never advanced, so everything checked below must be in place when the
        // constructor returns.
        tg::LocalServices services({"ok", "ok", "ok"}, dir.Path(), std::make_unique<tg::ManualWorker>());
        EXPECT_NE(tg::GoogleAdController::Client(), nullptr);
        EXPECT_NE(services.GameServices(), nullptr) << "for the program's context";
        EXPECT_TRUE(tg::GameAnalytics::EnableAnalytics);
    }
    EXPECT_EQ(tg::GoogleAdController::Client(), nullptr);
    {
        tg::LocalServices services({"off", "off", "ok"}, dir.Path(), std::make_unique<tg::ManualWorker>());
        EXPECT_EQ(tg::GoogleAdController::Client(), nullptr) << "no ads at all";
        // The first bundle left this flag's state true while it lived, so the off switch has to
        // turn it off, not merely leave it alone.
        EXPECT_FALSE(tg::GameAnalytics::EnableAnalytics);
    }
    tgtest::ForgetAnalytics();
}

using LocalServicesOnFrames = HeadlessEngineTest;

TEST_F(LocalServicesOnFrames, AThreadlessWorkerIsDrivenByTheFrames) {
    // Declared outside the braces so that the folder outlives the services using it.
    tgtest::ScratchUserDir dir;
    {
        tg::LocalServices services({"ok", "ok", "ok"}, dir.Path(), std::make_unique<tg::ManualWorker>());
        services.PumpOnFrames(scene());
        ASSERT_NE(scene().Find("LocalServicesPump"), nullptr);
        tg::GameAnalytics::ResetForNewLaunch();
        tg::GameAnalytics::CheckAppCreation();  // the check answers on the worker, 0.2 s later
        // Frames are the only source of time here. The check needs 0.2 s: at 60 frames a second, 5
        // frames give about 0.08 s and 15 give 0.25 s.
        platform->RunFrames(*engine, 5);
        EXPECT_NE(tg::GameAnalytics::Status(), tg::GameAnalytics::eStatus::READY);
        platform->RunFrames(*engine, 10);
        EXPECT_EQ(tg::GameAnalytics::Status(), tg::GameAnalytics::eStatus::READY);
    }
    // Frames go on after the services are gone, so the pump must not outlast them and drive a
    // destroyed worker.
    platform->RunFrames(*engine, 2);
    EXPECT_EQ(scene().Find("LocalServicesPump"), nullptr) << "the pump goes with its services";
    tgtest::ForgetAnalytics();
    {
        // With no worker passed in, the bundle uses one with its own thread.
        tg::LocalServices threaded({"ok", "ok", "ok"}, dir.Path());
        threaded.PumpOnFrames(scene());
        EXPECT_EQ(scene().Find("LocalServicesPump"), nullptr) << "a worker with a thread needs no frames";
    }
}

}  // namespace
