#pragma once
// Callbacks that a service keeps past the call that gave them (a video's reward, a sign-in
// answer) belong to an owner, usually a screen. Once the owner is gone they are never called
// again, and an owner that goes while one of them runs on another thread waits for it to end.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace eng {

namespace detail {
// Keeps Bind's argument out of template deduction, so a lambda converts to the std::function.
template <class T>
struct NoDeduce {
    using type = T;
};

struct CallbackOwnerState {
    std::recursive_mutex mutex;
    bool alive = true;
};
}  // namespace detail

template <class... Args>
class OwnedCallback {
public:
    OwnedCallback() = default;
    // A callback of nobody in particular: callable for as long as it is kept.
    OwnedCallback(std::function<void(Args...)> fn) : _fn(std::move(fn)) {}  // NOLINT: implicit by design

    // Runs the callback unless it is empty or its owner is gone; true when it ran.
    bool operator()(Args... args) const {
        if (!_fn) return false;
        if (!_owner) {
            _fn(args...);
            return true;
        }
        std::lock_guard lock(_owner->mutex);
        if (!_owner->alive) return false;
        _fn(args...);
        return true;
    }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    // Whether a call now would run.
    bool IsLive() const {
        if (!_fn) return false;
        if (!_owner) return true;
        std::lock_guard lock(_owner->mutex);
        return _owner->alive;
    }

private:
    friend class CallbackOwner;
    OwnedCallback(std::shared_ptr<detail::CallbackOwnerState> owner, std::function<void(Args...)> fn)
        : _owner(std::move(owner)), _fn(std::move(fn)) {}

    std::shared_ptr<detail::CallbackOwnerState> _owner;
    std::function<void(Args...)> _fn;
};

// Held by whatever hands out callbacks: its end (or Cut) ends all of them.
class CallbackOwner {
public:
    CallbackOwner() : _state(std::make_shared<detail::CallbackOwnerState>()) {}
    ~CallbackOwner() { Cut(); }
    CallbackOwner(const CallbackOwner&) = delete;
    CallbackOwner& operator=(const CallbackOwner&) = delete;

    // Every callback bound so far is dead from now on; one running on another thread ends first.
    void Cut() {
        std::lock_guard lock(_state->mutex);
        _state->alive = false;
    }
    // fn, callable only while this owner lives (uncut).
    template <class... Args>
    OwnedCallback<Args...> Bind(typename detail::NoDeduce<std::function<void(Args...)>>::type fn) const {
        return OwnedCallback<Args...>(_state, std::move(fn));
    }

private:
    std::shared_ptr<detail::CallbackOwnerState> _state;
};

}  // namespace eng
