/*
 * Turns a template's map of short animation names into the list a SpriteAnimator holds. The chosen
 * name is bound first, the others follow in map order, and the animation library builds the
 * references from those pairs.
 */
#include "world/TemplateAnimations.h"

#include "engine/GameObject.h"
#include "presentation/AnimationLibrary.h"
#include "presentation/SpriteAnimator.h"
#include "world/EntityTemplate.h"

namespace tg {

std::vector<SpriteAnimationRef> TemplateAnimations(AnimationLibrary& animations, const EntityTemplate& tmpl,
                                                   const std::string& first) {
    std::vector<AnimBinding> bindings;
    if (auto it = tmpl.Animations.find(first); it != tmpl.Animations.end()) bindings.push_back({it->first, it->second});
    // The leading name was added above, so it is skipped here and appears only once; when it
    // matched nothing, the whole map is added.
    for (const auto& [shortName, libraryName] : tmpl.Animations)
        if (shortName != first) bindings.push_back({shortName, libraryName});
    return animations.BuildAnimations(bindings);
}

SpriteAnimator* AddTemplateAnimator(eng::GameObject& obj, const EntityTemplate& tmpl, const std::string& first,
                                    AnimationLibrary* animations) {
    if (tmpl.Animations.empty() || !animations) return nullptr;
    auto* animator = obj.AddComponent<SpriteAnimator>();
    animator->Animations = TemplateAnimations(*animations, tmpl, first);
    return animator;
}

}  // namespace tg
