#pragma once
// An event with any number of listeners, called in the order they were added.
#include <functional>
#include <vector>

namespace tg {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove.
    int Add(Handler handler) {
        _handlers.push_back({++_nextId, std::move(handler)});
        return _nextId;
    }
    void Remove(int id) {
        std::erase_if(_handlers, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { _handlers.clear(); }
    bool HasListeners() const { return !_handlers.empty(); }

    // A copy is walked, so a listener may add or remove listeners while it runs.
    void Invoke(Args... args) const {
        auto copy = _handlers;
        for (auto& e : copy) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    int _nextId = 0;
};

}  // namespace tg
