#pragma once
// An event with any number of listeners, called in the order they were added. A listener
// added with AddListener lives as long as the event (a widget's handler, built with its
// screen); one added with Subscribe is held by the Subscription it gets back: when the
// subscription goes (its owner is destroyed), the listener goes too; when the event goes
// first, the subscription simply ends.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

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
        const int id = Add(std::move(handler));
        std::weak_ptr<Entries> entries = _entries;
        return Subscription([entries, id] {
            if (auto e = entries.lock()) std::erase_if(e->list, [id](const Entry& x) { return x.id == id; });
        });
    }
    // A listener for as long as the event lives.
    void AddListener(Handler handler) { Add(std::move(handler)); }
    bool HasListeners() const { return _entries && !_entries->list.empty(); }

    // The listeners of the moment are called: one added meanwhile waits for the next call, and
    // one cancelled by another in this call is not called if its turn had not come.
    void Invoke(Args... args) const {
        if (!HasListeners()) return;
        std::vector<std::weak_ptr<Handler>> now;
        now.reserve(_entries->list.size());
        for (const Entry& e : _entries->list) now.push_back(e.handler);
        for (const auto& weak : now)
            if (auto handler = weak.lock()) (*handler)(args...);
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };
    // Shared with the subscriptions, which hold it weakly; one pointer keeps entities small.
    struct Entries {
        std::vector<Entry> list;
        int nextId = 0;
    };

    int Add(Handler handler) {
        // Made on the first listener: most events of the cave never get one.
        if (!_entries) _entries = std::make_shared<Entries>();
        const int id = ++_entries->nextId;
        _entries->list.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    std::shared_ptr<Entries> _entries;
};

}  // namespace eng
