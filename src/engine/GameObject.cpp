/*
 * Runs the life of scene objects and their components: attaching, activating, searching and
 * destroying. Attach and every change of active or building state end in RefreshComponent, which
 * compares what a component should be with its lifecycle flags and sends only the calls that are
 * due. Activation flows down the transform tree, while the questions about being active, building
 * or surviving a load are answered by walking up it. Destruction marks a whole subtree before any
 * handler runs and leaves the memory in place.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"
#include "engine/ui/UiParts.h"

namespace eng {

namespace {

// Shared by the objects of every scene and raised before use, so the first component gets 1 and
// later ones always more.
uint64_t g_nextComponentIndex = 0;

// Parents come before their children. The result is a snapshot, so later changes to the tree do
// not disturb a loop over it.
void CollectSubtree(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* child : obj->transform().Children()) CollectSubtree(&child->gameObject(), out);
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name, uint64_t id)
    : _scene(&scene), _name(std::move(name)), _id(id), _transform(*this) {}

GameObject::~GameObject() = default;

// Const callers can store here because the field is mutable. The returned pointer lasts until the
// next KeepUiParts, Attach or destruction drops the parts.
ui::UiParts* GameObject::KeepUiParts(std::unique_ptr<ui::UiParts> parts) const {
    _uiParts = std::move(parts);
    return _uiParts.get();
}

bool GameObject::ActiveInHierarchy() const {
    if (_destroyed || !_activeSelf) return false;
    const Transform* parent = _transform.Parent();
    return parent == nullptr || parent->gameObject().ActiveInHierarchy();
}

// Building is inherited: one building ancestor, or the scene itself, holds back Awake and OnEnable
// for the whole subtree.
bool GameObject::IsBuilding() const {
    if (_building || _scene->IsBuilding()) return true;
    const Transform* parent = _transform.Parent();
    return parent != nullptr && parent->gameObject().IsBuilding();
}

void GameObject::SetBuilding(bool building) {
    _building = building;
    if (!building) RefreshActivation();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    _uiParts.reset();
    Component* raw = c.get();
    raw->BindOwner(this, ++g_nextComponentIndex);
    // Most objects get a few: room for them at once rather than growing one by one.
    if (_components.capacity() == 0) _components.reserve(4);
    _components.push_back(std::move(c));
    // A component added to a destroyed object is marked before RefreshComponent sees it, so it is
    // never woken.
    if (_destroyed) {
        raw->MarkDestroyed();
        _scene->OnObjectDestroyed(this);
    }
    _scene->RegisterComponent(raw);
    RefreshComponent(raw);
}

void GameObject::RefreshComponent(Component* c) {
    Component::Flags& f = c->LifecycleFlags();
    const bool awake = !c->IsDestroyed() && ActiveInHierarchy() && !IsBuilding();
    if (awake && !f.awoken) {
        // Each flag is set before its call: a handler that changes the active state comes back
        // into this method, and must not trigger the same call twice.
        f.awoken = true;
        c->Awake();
    }
    // Awake may have changed anything, so the state is read again.
    const bool shouldBeEnabled = f.awoken && c->enabled() && !c->IsDestroyed() && ActiveInHierarchy() && !IsBuilding();
    if (shouldBeEnabled && !f.enabledCalled) {
        f.enabledCalled = true;
        c->OnEnable();
        if (!f.started) _scene->QueueStart(c);
    } else if (!shouldBeEnabled && f.enabledCalled) {
        f.enabledCalled = false;
        c->OnDisable();
    }
}

void GameObject::RefreshActivation() {
    if (_destroyed) return;
    _wasActiveInHierarchy = ActiveInHierarchy() && !IsBuilding();
    // Indexes, not iterators: handlers may add components or children.
    for (size_t i = 0; i < _components.size() && !_destroyed; ++i) RefreshComponent(_components[i].get());
    // A copy, because handlers may add or move children while the loop runs.
    const std::vector<Transform*> children = _transform.Children();
    for (Transform* child : children)
        if (!_destroyed) child->gameObject().RefreshActivation();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    _activeSelf = active;
    RefreshActivation();
}

// Follows the first live child of that name at each level and does not go back to try a namesake.
// For "A/B" the first round takes "A" and sets start to 2, the second takes "B" and returns it.
// Inactive children are found too.
GameObject* GameObject::FindChild(const std::string& nameOrPath) const {
    const GameObject* at = this;
    size_t start = 0;
    while (at) {
        const size_t slash = nameOrPath.find('/', start);
        const std::string part =
            nameOrPath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (Transform* child : at->_transform.Children()) {
            const GameObject& c = child->gameObject();
            if (!c.IsDestroyed() && c.Name() == part) {
                next = &c;
                break;
            }
        }
        if (!next || slash == std::string::npos) return const_cast<GameObject*>(next);
        at = next;
        start = slash + 1;
    }
    return nullptr;
}

void GameObject::MarkDestroyedRecursive() {
    std::vector<GameObject*> all;
    CollectSubtree(this, all);
    for (GameObject* obj : all) {
        obj->_destroyed = true;
        obj->_uiParts.reset();  // its parts are gone with it, as GetComponent finds them
        for (auto& c : obj->_components) c->MarkDestroyed();
        obj->_scene->OnObjectDestroyed(obj);
    }
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->_destroyed) return;
    std::vector<GameObject*> all;
    CollectSubtree(obj, all);
    // Marked first, so nothing a handler does below can reach these objects any more.
    obj->MarkDestroyedRecursive();
    // OnDisable reaches the whole subtree before the first OnDestroy. Clearing the flag first
    // keeps each call to one per component.
    for (GameObject* o : all)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->LifecycleFlags().enabledCalled) {
                c->LifecycleFlags().enabledCalled = false;
                c->OnDisable();
            }
        }
    for (GameObject* o : all)
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (c->LifecycleFlags().awoken) {
                c->LifecycleFlags().awoken = false;
                c->OnDestroy();
            }
        }
}

void GameObject::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    c->MarkDestroyed();
    // A component may have no owner; then there are no kept parts to drop and no scene to tell.
    if (c->HasOwner()) {
        c->gameObject()._uiParts.reset();
        c->gameObject()._scene->OnObjectDestroyed(&c->gameObject());
    }
    if (c->LifecycleFlags().enabledCalled) {
        c->LifecycleFlags().enabledCalled = false;
        c->OnDisable();
    }
    if (c->LifecycleFlags().awoken) {
        c->LifecycleFlags().awoken = false;
        c->OnDestroy();
    }
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only whole hierarchies move between scenes: a child leaves its parent first.
    if (obj->_transform.Parent()) obj->_transform.SetParent(nullptr, true);
    obj->SetSurvives(true);
}

void GameObject::SetSurvives(bool s) { _survives = s; }

bool GameObject::SurvivesSceneLoad() const {
    // Only the root's mark counts, so a child's own mark has no effect while it has a parent.
    const GameObject* at = this;
    while (at->_transform.Parent()) at = &at->_transform.Parent()->gameObject();
    return at->_survives;
}

}  // namespace eng
