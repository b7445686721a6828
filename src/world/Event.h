#pragma once
// An event with any number of listeners, called in the order they subscribed. A listener is
// held by the Subscription it gets back: when the subscription goes (its owner is destroyed),
// the listener goes too; when the event goes first, the subscription simply ends.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tg {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : _cancel(std::exchange(other._cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            _cancel = std::exchange(other._cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    // Stops listening now (nothing when already ended).
    void Cancel() {
        if (auto cancel = std::exchange(_cancel, nullptr)) cancel();
    }

private:
    std::function<void()> _cancel;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // An event belongs to its owner: copies would share nobody's listeners.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const int id = ++_nextId;
        // Made on the first listener: most events of the cave never get one.
        if (!_entries) _entries = std::make_shared<std::vector<Entry>>();
        _entries->push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<std::vector<Entry>> entries = _entries;
        return Subscription([entries, id] {
            if (auto list = entries.lock()) std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
        });
    }
    bool HasListeners() const { return _entries && !_entries->empty(); }

    // The listeners of the moment are called; one that cancels another still waiting in this
    // call keeps it from being called.
    void Invoke(Args... args) const {
        if (!HasListeners()) return;
        std::vector<std::weak_ptr<Handler>> now;
        now.reserve(_entries->size());
        for (const Entry& e : *_entries) now.push_back(e.handler);
        for (const auto& weak : now)
            if (auto handler = weak.lock()) (*handler)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    std::shared_ptr<std::vector<Entry>> _entries;
    int _nextId = 0;
};

}  // namespace tg
