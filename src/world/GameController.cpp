#include "world/GameController.h"

#include "engine/GameObject.h"
#include "world/Entity.h"

namespace tg {

GameController* GameController::_it = nullptr;

GameController* GameController::It() { return _it; }

void GameController::Awake() {
    // A play screen has one controller: a leftover one goes.
    if (_it && _it != this) eng::GameObject::Destroy(_it);
    _it = this;
    AwakeLevelRun();
}

void GameController::OnDestroy() {
    if (_it == this) _it = nullptr;
}

GameController::~GameController() {
    if (_it == this) _it = nullptr;
}

}  // namespace tg
