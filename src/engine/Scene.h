#pragma once
// The live set of objects of one screen, plus those that survive screen changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

class TriggerIndex;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& Name() const { return _name; }

    // A new empty active object, child of parent (or a root).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Builds an object with the given function, then wakes all its components together, so a
    // component's Awake sees its siblings (how templates are turned into objects).
    GameObject* Instantiate(const std::string& name, const std::function<void(GameObject&)>& build,
                            Transform* parent = nullptr);
    // The same with an id taken earlier from NextObjectId: an object built late takes the place
    // in creation order it was given then (contacts are delivered in that order).
    GameObject* Instantiate(uint64_t id, const std::string& name, const std::function<void(GameObject&)>& build,
                            Transform* parent = nullptr);
    // Starts the object's components now instead of before the next step or frame, for an
    // object that must take part in the step already running (its box in this step's contacts).
    void StartNow(GameObject& obj);

    // First object (depth-first, roots in creation order) with that name; active ones only
    // unless includeInactive.
    GameObject* Find(const std::string& name, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : Roots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : Roots()) {
            auto v = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    // Root objects in creation order, destroyed ones excluded.
    std::vector<GameObject*> Roots() const;
    // Every live component in creation order (the order FixedUpdate runs in); gathered at each
    // call, so not for every frame.
    std::vector<Component*> ComponentsInOrder() const;

    // Frame internals driven by Engine.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool hasFocus);
    void CollectDestroyed();  // frees everything destroyed so far (OnDestroy already sent)
    // Takes the survivors out of this scene (for the next one).
    std::vector<std::unique_ptr<GameObject>> TakeSurvivors();
    void AdoptSurvivors(std::vector<std::unique_ptr<GameObject>> objs);
    void DestroyAll();
    // Destroys survivors too (engine shutdown), so every OnDestroy runs.
    void DestroyEverything();
    // While a scene builder runs, objects are built without waking; EndBuild wakes them all
    // together so Awake sees the whole screen.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return _building; }
    // The box triggers of the contact pass: moving, and at rest by cell.
    TriggerIndex& Triggers() { return *_triggerIndex; }
    const TriggerIndex& Triggers() const { return *_triggerIndex; }

    // Internals used by GameObject and Component.
    void RegisterComponent(Component* c);
    // A component found it does not need one of the per-step or per-frame calls.
    void OnCallDropped(uint8_t call) { _droppedCalls = static_cast<uint8_t>(_droppedCalls | call); }
    // A component back from a rest: listed again unless it is still there (rested and woken
    // before the list was swept).
    void RejoinLateUpdate(Component* c);
    void QueueStart(Component* c);
    void OnObjectDestroyed(GameObject* obj);
    // A fresh object id; ids grow with creation, across scenes.
    static uint64_t NextObjectId();

private:
    GameObject* CreateObjectWithId(uint64_t id, const std::string& name, Transform* parent);
    void RunCall(std::vector<Component*>& list, uint8_t call, void (Component::*method)());
    // Takes the components gone by pred out of the pending starts and of the call lists of calls.
    template <class Pred>
    void EraseFromLists(Pred gone, uint8_t calls);
    void CompactObjects();

    std::string _name;
    // Before the objects, so that it outlives the boxes that leave it as they go.
    std::unique_ptr<TriggerIndex> _triggerIndex;
    // Owns every object, roots and children, in creation order; null: freed (squeezed out now and
    // then). Each object knows its slot.
    std::vector<std::unique_ptr<GameObject>> _objects;
    size_t _freedSlots = 0;
    std::vector<GameObject*> _collectQueue;  // objects destroyed or holding a destroyed component
    // The components that may want each call, in creation order.
    std::vector<Component*> _fixedUpdates, _updates, _lateUpdates;
    uint8_t _droppedCalls = 0;  // calls whose list holds components that no longer want it
    std::vector<Component*> _pendingStart;
    bool _hasDestroyed = false;
    bool _building = false;
};

// Scenes are described by builder functions registered under their name.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace eng
