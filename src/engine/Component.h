#pragma once
// Base of every behaviour attached to a GameObject. The engine calls, in this order:
// Awake (created) -> OnEnable -> Start (before its first frame or step) -> FixedUpdate per
// fixed step, OnTriggerContact after it -> Update, LateUpdate per frame -> OnDisable -> OnDestroy.
// FixedUpdate, Update and LateUpdate reach only the components whose class overrides them:
// the empty versions here take their component off that call's list the first time they run,
// so a scene full of objects that never update costs nothing per step.
#include <cstdint>
#include <string>

namespace eng {

class GameObject;
class Transform;
class BoxTrigger;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_owner; }
    bool HasOwner() const { return _owner != nullptr; }
    Transform& transform() const;
    const std::string& name() const;  // the object's name

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }
    // Creation order of the component across the program (FixedUpdate runs in this order).
    uint64_t CreationIndex() const { return _creationIndex; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { DropCall(kFixedUpdateCall); }
    virtual void Update() { DropCall(kUpdateCall); }
    virtual void LateUpdate() { DropCall(kLateUpdateCall); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Called after a fixed step for each trigger of this object touching another one:
    // entered on the first step of the contact, then every step while it lasts.
    virtual void OnTriggerContact(BoxTrigger& /*mine*/, BoxTrigger& /*other*/, bool /*entered*/) {}
    // Mobile lifecycle: the app goes to the background (a phone may kill it right after).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The window gains or loses the keyboard focus (the player turned to another window).
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    // Engine bookkeeping.
    // The per-step and per-frame calls, as bits: set while the component may want that call.
    static constexpr uint8_t kFixedUpdateCall = 1, kUpdateCall = 2, kLateUpdateCall = 4;
    bool WantsCall(uint8_t call) const { return (_calls & call) != 0; }
    struct Flags {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;
    };
    Flags& LifecycleFlags() { return _flags; }
    const Flags& LifecycleFlags() const { return _flags; }
    void BindOwner(GameObject* owner, uint64_t creationIndex);
    void MarkDestroyed() { _destroyed = true; }
    // A component that wants its LateUpdate again only later (something resting out of view)
    // leaves that call's list and joins it again; unlike a call its class does not override,
    // this is the component's own.
    void RestLateUpdate();
    void ResumeLateUpdate();
    bool RestingLateUpdate() const { return _resting; }

protected:
    // A copy is a new component with the settings its class copies: no object and none of the
    // engine's bookkeeping (an entity made from its kind's prototype).
    Component(const Component& /*settings*/) {}

private:
    friend class PassiveComponent;
    // The class does not override that call: it leaves the call's list.
    void DropCall(uint8_t call);
    // Takes off the calls its class was already found not to override (at registration).
    void LearnCallsOfClass();

    friend class Scene;
    GameObject* _owner = nullptr;
    uint64_t _creationIndex = 0;
    bool _enabled = true;
    bool _destroyed = false;
    uint8_t _calls = kFixedUpdateCall | kUpdateCall | kLateUpdateCall;
    uint8_t _listed = 0;  // the call lists of its scene that hold it
    bool _resting = false;
    Flags _flags;
};

// A component that never takes frame calls: they are final and empty, so its components never
// join the call lists, not even until a first call has shown that it does nothing (a big cave
// builds hundreds of thousands of them before its first step).
class PassiveComponent : public Component {
public:
    PassiveComponent() { _calls = 0; }
    void FixedUpdate() final {}
    void Update() final {}
    void LateUpdate() final {}

protected:
    PassiveComponent(const PassiveComponent& settings) : Component(settings) { _calls = 0; }
};

}  // namespace eng
