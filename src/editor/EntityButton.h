#pragma once
// A palette button that places one entity template of the catalogue.
#include "editor/BaseEditorButton.h"

namespace tg {

struct EntityTemplate;

class EntityButton : public BaseEditorButton {
public:
    const EntityTemplate* _EntityTemplate = nullptr;
    const EntityTemplate* Entity() const { return _EntityTemplate; }
};

}  // namespace tg
