#pragma once
// The five screens, loaded by exactly these names (the menus' own list).
#include "menus/GameScenes.h"

namespace tg {

using SceneNames = GameScenes;

}  // namespace tg
