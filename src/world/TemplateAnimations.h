#pragma once
// The animations a template lists ("idle" -> "diamond_idle"), ready for a SpriteAnimator.
#include <string>
#include <vector>

#include "presentation/SpriteAnimation.h"

namespace eng {
class GameObject;
}

namespace tg {

class SpriteAnimator;
struct EntityTemplate;

// Under their short names, `first` (when the template has it) leading so that it plays on start.
std::vector<SpriteAnimationRef> TemplateAnimations(const EntityTemplate& tmpl, const std::string& first);
// Adds a SpriteAnimator with those animations to obj; null when the template lists none.
SpriteAnimator* AddTemplateAnimator(eng::GameObject& obj, const EntityTemplate& tmpl, const std::string& first);

}  // namespace tg
