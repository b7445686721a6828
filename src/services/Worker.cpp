/*
 * Runs delayed tasks from a map sorted by due time, on a thread's steady clock or on one moved by
 * hand. Both workers take a task out of the map before calling it, so a task may post another.
 */
#include "services/Worker.h"

#include "engine/Engine.h"

namespace tg {

// _thread is declared last, so the mutex, map and flag exist before Run starts.
ThreadWorker::ThreadWorker() : _thread([this] { Run(); }) {}

ThreadWorker::~ThreadWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _tasks.clear();
    }
    _wake.notify_all();
    // Joined with the mutex released, because Run must retake it to see _stopping.
    _thread.join();
}

void ThreadWorker::Post(double delaySeconds, std::function<void()> task) {
    const auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        _tasks.emplace(due, std::move(task));  // after the equal keys already there
    }
    _wake.notify_all();
}

size_t ThreadWorker::Pending() const {
    std::lock_guard lock(_mutex);
    return _tasks.size();
}

void ThreadWorker::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        if (_tasks.empty()) {
            _wake.wait(lock);
            continue;
        }
        const auto due = _tasks.begin()->first;
        if (Clock::now() < due) {
            // A Post or the destructor can end this wait early, so the loop looks at the first
            // task afresh.
            _wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> task = std::move(_tasks.begin()->second);
        _tasks.erase(_tasks.begin());
        lock.unlock();
        task();
        // What the task left for the frames (an ad loaded, a sign-in answered) is seen at
        // once, even by a still screen waiting for input.
        eng::Engine::WakeFromAnyThread();
        lock.lock();
    }
}

void ManualWorker::Post(double delaySeconds, std::function<void()> task) {
    _tasks.emplace(_now + (delaySeconds > 0 ? delaySeconds : 0), std::move(task));
}

void ManualWorker::Advance(double seconds) {
    const double end = _now + seconds;
    while (!_tasks.empty() && _tasks.begin()->first <= end) {
        auto first = _tasks.begin();
        // A task due at 2 that posts with a delay of 1 is counted from 2, so one Advance(5) from 0
        // also runs the new task, at 3.
        _now = first->first > _now ? first->first : _now;
        std::function<void()> task = std::move(first->second);
        _tasks.erase(first);
        task();
    }
    _now = end;
}

}  // namespace tg
