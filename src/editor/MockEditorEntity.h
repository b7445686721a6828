#pragma once
// The editor's picture of a placed entity: it shows the template's sprite and nothing else
// (no rules run in the editor).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class SpriteRenderer;
}

namespace tg {

struct EntityTemplate;

class MockEditorEntity : public eng::Component {
public:
    const tg::EntityTemplate* _EntityTemplate = nullptr;
    const tg::EntityTemplate* EntityTemplate() const { return _EntityTemplate; }
    eng::SpriteRenderer* SpriteRenderer() const { return _sr; }

    void Awake() override;
    // Stands for tmpl: shows the picture of its first sprite.
    void Setup(const tg::EntityTemplate& tmpl);
    void SetColor(eng::Color color);

private:
    eng::SpriteRenderer* _sr = nullptr;
};

}  // namespace tg
