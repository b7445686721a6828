#pragma once
// The animations a template lists ("idle" -> "diamond_idle"), ready for a SpriteAnimator.
#include <string>
#include <vector>

#include "presentation/SpriteAnimation.h"

namespace eng {
class GameObject;
}

namespace tg {

class AnimationLibrary;
class SpriteAnimator;
struct EntityTemplate;

// Under their short names, `first` (when the template has it) leading so that it plays on start.
std::vector<SpriteAnimationRef> TemplateAnimations(AnimationLibrary& animations, const EntityTemplate& tmpl,
                                                   const std::string& first);
// Adds a SpriteAnimator with those animations to obj; null when the template lists none (or
// there is no library to take them from).
SpriteAnimator* AddTemplateAnimator(eng::GameObject& obj, const EntityTemplate& tmpl, const std::string& first,
                                    AnimationLibrary* animations);

}  // namespace tg
