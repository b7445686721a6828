#pragma once
// Where the local services do their slow work: a task posted with a delay runs later, off
// the frame step. ThreadWorker runs tasks on one thread of its own (the desktop); ManualWorker
// runs them when its clock is advanced (tests, and builds without threads, from the frame loop).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace tg {

class Worker {
public:
    virtual ~Worker() = default;
    // Runs task once delaySeconds have passed (in posting order among equal times).
    virtual void Post(double delaySeconds, std::function<void()> task) = 0;
};

class ThreadWorker : public Worker {
public:
    ThreadWorker();
    // Drops the tasks not yet due and waits for a running one to end.
    ~ThreadWorker() override;
    void Post(double delaySeconds, std::function<void()> task) override;
    size_t Pending() const;

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::multimap<Clock::time_point, std::function<void()>> _tasks;
    bool _stopping = false;
    std::thread _thread;
};

class ManualWorker : public Worker {
public:
    void Post(double delaySeconds, std::function<void()> task) override;
    // Moves the clock on by seconds, running every task that falls due, in due order.
    void Advance(double seconds);
    double Now() const { return _now; }
    size_t Pending() const { return _tasks.size(); }
    // Seconds from Now() until the next task falls due; negative without one.
    double NextDueIn() const { return _tasks.empty() ? -1 : _tasks.begin()->first - _now; }

private:
    double _now = 0;
    std::multimap<double, std::function<void()>> _tasks;
};

}  // namespace tg
