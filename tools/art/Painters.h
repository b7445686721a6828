#pragma once

#include "SpriteBook.h"

namespace tg::art {

// Each painter adds one family of sprites to the book under the names the game uses.
void paintTiles(SpriteBook& book);
void paintHero(SpriteBook& book);
void paintMonsters(SpriteBook& book);
void paintThings(SpriteBook& book);
void paintEffects(SpriteBook& book);
void paintUi(SpriteBook& book);

}  // namespace tg::art
