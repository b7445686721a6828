#include "engine/Scene.h"

#include <algorithm>

#include "engine/BoxTrigger.h"
#include "engine/TriggerIndex.h"

namespace eng {

namespace {

uint64_t g_nextObjectId = 0;

GameObject* FindIn(GameObject* obj, const std::string& name, bool includeInactive) {
    if (obj->IsDestroyed()) return nullptr;
    if (!includeInactive && !obj->ActiveSelf()) return nullptr;
    if (obj->Name() == name) return obj;
    for (Transform* child : obj->transform().Children())
        if (GameObject* found = FindIn(&child->gameObject(), name, includeInactive)) return found;
    return nullptr;
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)), _triggerIndex(std::make_unique<TriggerIndex>()) {}

// Objects are freed in creation order; none of them touches another while going.
Scene::~Scene() = default;

uint64_t Scene::NextObjectId() { return ++g_nextObjectId; }

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, name, NextObjectId());
    GameObject* raw = obj.get();
    _objects.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent);
    return raw;
}

GameObject* Scene::Instantiate(const std::string& name, const std::function<void(GameObject&)>& build,
                               Transform* parent) {
    GameObject* obj = CreateObject(name, parent);
    obj->SetBuilding(true);
    if (build) build(*obj);
    obj->SetBuilding(false);
    return obj;
}

GameObject* Scene::Find(const std::string& name, bool includeInactive) const {
    for (GameObject* root : Roots())
        if (GameObject* found = FindIn(root, name, includeInactive)) return found;
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& obj : _objects)
        if (!obj->IsDestroyed() && !obj->transform().Parent()) roots.push_back(obj.get());
    return roots;
}

void Scene::RegisterComponent(Component* c) {
    _componentOrder.push_back(c);
    if (c->WantsCall(Component::kFixedUpdateCall)) _fixedUpdates.push_back(c);
    if (c->WantsCall(Component::kUpdateCall)) _updates.push_back(c);
    if (c->WantsCall(Component::kLateUpdateCall)) _lateUpdates.push_back(c);
}

void Scene::QueueStart(Component* c) { _pendingStart.push_back(c); }

void Scene::OnObjectDestroyed(GameObject*) { _hasDestroyed = true; }

void Scene::RunPendingStarts() {
    // Start may create objects whose components queue behind; they start in this pass too.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        Component::Flags& f = c->LifecycleFlags();
        if (f.started || !f.enabledCalled || !c->IsActiveAndEnabled()) continue;
        f.started = true;
        c->Start();
    }
    _pendingStart.clear();
}

// OnEnable/OnDisable keep enabledCalled equal to "enabled and active in the hierarchy", so
// the per-step loops test that flag instead of walking up the parents of every component.
static bool IsLive(Component* c) {
    const Component::Flags& f = c->LifecycleFlags();
    return f.started && f.enabledCalled && !c->IsDestroyed();
}

void Scene::RunCall(std::vector<Component*>& list, uint8_t call, void (Component::*method)()) {
    // Components added during this call wait for the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (IsLive(c)) (c->*method)();
    }
    if (_droppedCalls & call) {
        _droppedCalls = static_cast<uint8_t>(_droppedCalls & ~call);
        std::erase_if(list, [call](Component* c) { return !c->WantsCall(call); });
    }
}

void Scene::RunFixedUpdate() { RunCall(_fixedUpdates, Component::kFixedUpdateCall, &Component::FixedUpdate); }

void Scene::RunUpdate() { RunCall(_updates, Component::kUpdateCall, &Component::Update); }

void Scene::RunLateUpdate() { RunCall(_lateUpdates, Component::kLateUpdateCall, &Component::LateUpdate); }

void Scene::SendApplicationPause(bool paused) {
    const size_t count = _componentOrder.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _componentOrder[i];
        if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

template <class Pred>
void Scene::EraseFromLists(Pred gone) {
    std::erase_if(_componentOrder, gone);
    std::erase_if(_fixedUpdates, gone);
    std::erase_if(_updates, gone);
    std::erase_if(_lateUpdates, gone);
    std::erase_if(_pendingStart, gone);
}

void Scene::CollectDestroyed() {
    if (!_hasDestroyed) return;
    _hasDestroyed = false;
    EraseFromLists([](const Component* c) { return c->IsDestroyed(); });

    for (auto& obj : _objects) {
        if (obj->IsDestroyed()) {
            Transform* parent = obj->transform().Parent();
            if (parent && !parent->gameObject().IsDestroyed()) obj->transform().DetachFromParent();
        } else {
            std::erase_if(obj->_components, [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); });
        }
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
}

std::vector<std::unique_ptr<GameObject>> Scene::TakeSurvivors() {
    std::vector<std::unique_ptr<GameObject>> out;
    std::vector<std::unique_ptr<GameObject>> stay;
    for (auto& obj : _objects) {
        if (!obj->IsDestroyed() && obj->SurvivesSceneLoad())
            out.push_back(std::move(obj));
        else
            stay.push_back(std::move(obj));
    }
    _objects = std::move(stay);
    // Their boxes join the next scene's contact pass.
    for (auto& obj : out)
        for (auto& c : obj->_components)
            if (auto* box = dynamic_cast<BoxTrigger*>(c.get())) _triggerIndex->Remove(*box);
    EraseFromLists([](const Component* c) { return !c->IsDestroyed() && c->gameObject().SurvivesSceneLoad(); });
    return out;
}

void Scene::AdoptSurvivors(std::vector<std::unique_ptr<GameObject>> objs) {
    for (auto& obj : objs) {
        obj->_scene = this;
        for (auto& c : obj->_components) {
            if (c->IsDestroyed()) continue;
            RegisterComponent(c.get());
            const Component::Flags& f = c->LifecycleFlags();
            if (f.enabledCalled && !f.started) QueueStart(c.get());
        }
        _objects.push_back(std::move(obj));
    }
    for (auto& obj : _objects)
        for (auto& c : obj->_components)
            if (auto* box = dynamic_cast<BoxTrigger*>(c.get()); box && !box->IsDestroyed())
                _triggerIndex->Refresh(*box);
    auto byCreation = [](const Component* a, const Component* b) { return a->CreationIndex() < b->CreationIndex(); };
    std::stable_sort(_componentOrder.begin(), _componentOrder.end(), byCreation);
    for (auto* list : {&_fixedUpdates, &_updates, &_lateUpdates})
        std::stable_sort(list->begin(), list->end(), byCreation);
    std::stable_sort(_objects.begin(), _objects.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
}

void Scene::DestroyAll() {
    for (GameObject* root : Roots())
        if (!root->SurvivesSceneLoad()) GameObject::Destroy(root);
}

void Scene::DestroyEverything() {
    for (GameObject* root : Roots()) GameObject::Destroy(root);
}

void Scene::BeginBuild() { _building = true; }

void Scene::EndBuild() {
    _building = false;
    for (GameObject* root : Roots()) root->RefreshActivation();
}

}  // namespace eng
