#pragma once
// Scene objects: a name, a transform, components, active flag. Destroy() marks the object at
// once (it gets no further calls) and frees it at the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace eng {

class Scene;
namespace ui {
struct UiParts;
}

class GameObject {
public:
    GameObject(Scene& scene, std::string name, uint64_t id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Creation order across the whole program; lower means created earlier.
    uint64_t Id() const { return _id; }
    Scene& GetScene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    // Adds a component; it is woken (Awake, OnEnable) at once unless the object is being
    // built by Scene::Instantiate or is inactive, in which case that happens on activation.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    // Depth first: this object, then children in order. includeInactive off skips inactive objects.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;

    // Direct child by name, or a path "A/B/C" of child names.
    GameObject* FindChild(const std::string& nameOrPath) const;

    bool IsDestroyed() const { return _destroyed; }
    static void Destroy(GameObject* obj);
    static void Destroy(Component* c);
    // Keeps the object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);
    // True for the marked root and everything under it.
    bool SurvivesSceneLoad() const;

    // Engine internals.
    void Attach(std::unique_ptr<Component> c);
    void SetBuilding(bool building);
    bool IsBuilding() const;
    void RefreshActivation();  // sends Awake/OnEnable/OnDisable after a change of active state
    // Brings one component's Awake/OnEnable/OnDisable in line with its enabled flag and the object.
    void RefreshComponent(Component* c);
    void MarkDestroyedRecursive();
    void SetSurvives(bool s);
    // What ui::UiParts::Of found, kept until a component comes or goes; null when not kept.
    ui::UiParts* KeptUiParts() const { return _uiParts.get(); }
    ui::UiParts* KeepUiParts(std::unique_ptr<ui::UiParts> parts) const;

private:
    Scene* _scene;
    std::string _name;
    uint64_t _id;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _destroyed = false;
    bool _building = false;
    bool _survives = false;
    bool _wasActiveInHierarchy = false;
    bool _collectQueued = false;  // in its scene's queue of objects to collect
    uint32_t _sceneSlot = 0;      // its place in its scene's table
    mutable std::unique_ptr<ui::UiParts> _uiParts;
    friend class Scene;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    for (Transform* child : _transform.Children()) {
        auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace eng
