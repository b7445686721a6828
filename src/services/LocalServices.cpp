/*
 * Builds the ads, analytics and game services on one shared worker, following the switches, and
 * registers the first two with the game's static entry points. The worker comes first because each
 * service keeps a reference to it, and at the end it is stopped before any service is destroyed. A
 * threadless worker moves only when a frame advances it, which is what the object made by
 * PumpOnFrames does.
 */
#include "services/LocalServices.h"

#include "ads/GoogleAdController.h"
#include "ads/GoogleInterAdManager.h"
#include "ads/GoogleRewardedAdManager.h"
#include "analytics/GameAnalytics.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "services/LocalAnalyticsClient.h"
#include "services/LocalGameServices.h"
#include "services/TestAdClient.h"
#include "services/Worker.h"

namespace tg {

namespace {

// Runs a threadless worker's tasks as the frames go by; goes once the services have gone.
class WorkerPump : public eng::Component {
public:
    // Weak, so that the pump, which outlives screens, cannot keep the worker alive after
    // LocalServices lets go of it; a failed lock is its signal to remove itself.
    std::weak_ptr<ManualWorker> worker;
    void Update() override {
        auto w = worker.lock();
        if (!w) {
            eng::GameObject::Destroy(&gameObject());
            return;
        }
        // Advance comes first, so the wait asked for below is counted from this frame: at time
        // 12.0 with a task due in 0.5, a frame is requested at 12.5.
        w->Advance(eng::Time::unscaledDeltaTime);
        // A still screen waits for input: the next task gets a frame at its time.
        if (const double due = w->NextDueIn(); due >= 0) eng::RequestFrameAt(eng::Time::unscaledTime + due);
    }
};

// A browser build without pthreads cannot start a thread, so its tasks wait for the frame loop.
std::shared_ptr<Worker> DefaultWorker() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return std::make_unique<ManualWorker>();
#else
    return std::make_unique<ThreadWorker>();
#endif
}

}  // namespace

std::string ServiceSwitches::Check() const {
    // Uses the parser the constructor uses, so both agree on the valid modes. The first bad switch
    // ends the check, so one error is told at a time.
    if (Ads != "off" && !TestAdClient::ParseMode(Ads)) return "--ads must be ok, fail, slow or off, not '" + Ads + "'";
    if (Analytics != "ok" && Analytics != "fail" && Analytics != "off")
        return "--analytics must be ok, fail or off, not '" + Analytics + "'";
    if (SignIn != "ok" && SignIn != "fail") return "--sign-in must be ok or fail, not '" + SignIn + "'";
    return {};
}

// The switches are not checked here, so call Check first: an unknown Analytics value, for one,
// would count as on and working.
LocalServices::LocalServices(const ServiceSwitches& switches, const std::string& userDir,
                             std::unique_ptr<Worker> worker)
    : _worker(worker ? std::shared_ptr<Worker>(std::move(worker)) : DefaultWorker()) {
    if (auto mode = TestAdClient::ParseMode(switches.Ads)) {
        TestAdSettings ads;
        ads.Mode = *mode;
        _ads = std::make_unique<TestAdClient>(*_worker, ads);
    }
    // Without a parsed mode _ads is null, and the controller is given no client.
    GoogleAdController::SetClient(_ads.get());

    LocalAnalyticsSettings analytics;
    analytics.FailCheck = switches.Analytics == "fail";
    _analytics = std::make_unique<LocalAnalyticsClient>(*_worker, userDir, analytics);
    // "off" only clears this flag; the client is still made, so Analytics() is not null.
    GameAnalytics::EnableAnalytics = switches.Analytics != "off";
    GameAnalytics::SetClient(_analytics.get());

    LocalGameServicesSettings games;
    games.SignInFails = switches.SignIn == "fail";
    _gameServices = std::make_unique<LocalGameServices>(*_worker, userDir, games);
}

LocalServices::~LocalServices() {
    // The game loses its way to the services first, while they still exist.
    GameAnalytics::SetClient(nullptr);
    GoogleAdController::SetClient(nullptr);
    // The ad objects were made by this service: they go with it.
    GoogleInterAdManager::ResetForNewLaunch();
    GoogleRewardedAdManager::ResetForNewLaunch();
    // Must be explicit: members are destroyed in reverse order, so _worker, declared first, would
    // otherwise outlast the services whose bare pointers its tasks hold.
    _worker.reset();  // no task of the services runs past this line
}

void LocalServices::PumpOnFrames(eng::Scene& scene) {
    // The cast gives null for a worker with its own thread. Call this once: a second pump would
    // advance the same worker twice a frame and halve its delays.
    auto manual = std::dynamic_pointer_cast<ManualWorker>(_worker);
    if (!manual) return;
    eng::GameObject* obj = scene.CreateObject("LocalServicesPump");
    eng::GameObject::DontDestroyOnLoad(obj);
    obj->AddComponent<WorkerPump>()->worker = manual;
}

}  // namespace tg
