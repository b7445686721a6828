/*
 * Shows a template's sprite on the renderer found in Awake, which must precede Setup; the template
 * is kept by address and must outlive this component.
 */
#include "editor/MockEditorEntity.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "world/EntityTemplate.h"

namespace tg {

void MockEditorEntity::Awake() { _sr = gameObject().GetComponentInChildren<eng::SpriteRenderer>(true); }

void MockEditorEntity::Setup(const tg::EntityTemplate& tmpl) {
    _EntityTemplate = &tmpl;
    if (_sr) _sr->sprite = tmpl.Sprite;
}

void MockEditorEntity::SetColor(eng::Color color) {
    if (_sr) _sr->color = color;
}

}  // namespace tg
