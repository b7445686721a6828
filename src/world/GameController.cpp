#include "world/GameController.h"

#include "world/Entity.h"

namespace tg {

GameController* GameController::_it = nullptr;

GameController* GameController::It() { return _it; }

void GameController::Awake() { _it = this; }

void GameController::OnDestroy() {
    if (_it == this) _it = nullptr;
}

GameController::~GameController() {
    if (_it == this) _it = nullptr;
}

void GameController::UnregisterEntity(Entity* e) { _entitiesGarbage.push_back(e); }

}  // namespace tg
