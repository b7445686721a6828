#pragma once
// The platform services of this program: the local test ads, analytics sink and game
// services on one worker thread. The ads and the analytics are installed behind the game's
// service interfaces for the life of this object; the game services are handed to the
// program's context by whoever made this. Switches pick each service's behaviour, so that
// every branch the game takes on an answer can be seen in the window.
#include <memory>
#include <optional>
#include <string>

#include "services/Worker.h"

namespace eng {
class Scene;
}

namespace tg {

class LocalAnalyticsClient;
class LocalGameServices;
class TestAdClient;

struct ServiceSwitches {
    std::string Ads = "ok";        // ok, fail, slow, off
    std::string Analytics = "ok";  // ok, fail, off
    std::string SignIn = "ok";     // ok, fail

    // An error text for a value outside those lists, else empty.
    std::string Check() const;
};

class LocalServices {
public:
    // Installs the services for userDir (the per-user data folder). A worker may be given
    // (tests); otherwise the services get a thread of their own, or, in a build without
    // threads (the browser), work on the frame loop once PumpOnFrames is called.
    LocalServices(const ServiceSwitches& switches, const std::string& userDir, std::unique_ptr<Worker> worker = {});
    // Takes the services out again, and stops the worker before they go.
    ~LocalServices();
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Where the frame loop drives a threadless worker: an object kept across screens in
    // scene, advancing the worker by each frame's time. Nothing when the worker has a thread.
    void PumpOnFrames(eng::Scene& scene);

    TestAdClient* Ads() const { return _ads.get(); }
    LocalAnalyticsClient* Analytics() const { return _analytics.get(); }
    LocalGameServices* GameServices() const { return _gameServices.get(); }

private:
    std::shared_ptr<Worker> _worker;  // shared only with the frame pump, which holds it weakly
    std::unique_ptr<TestAdClient> _ads;
    std::unique_ptr<LocalAnalyticsClient> _analytics;
    std::unique_ptr<LocalGameServices> _gameServices;
};

}  // namespace tg
