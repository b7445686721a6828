#pragma once
// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while the event is raised; the change applies from the next raise.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Handle = size_t;

    // Returns a handle for RemoveListener.
    Handle AddListener(Listener listener) {
        _listeners.push_back({++_lastHandle, std::move(listener)});
        return _lastHandle;
    }
    void RemoveListener(Handle handle) {
        std::erase_if(_listeners, [handle](const Entry& e) { return e.handle == handle; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    bool HasListeners() const { return !_listeners.empty(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = _listeners;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        Handle handle;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    Handle _lastHandle = 0;
};

}  // namespace eng::ui
