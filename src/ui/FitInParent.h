#pragma once
// Scales its object as one (its localScale) so that its rectangle fits inside its parent's,
// margin units clear of each edge, and never above its own size: a panel laid out for a wide
// screen shrinks whole onto a narrow one. Its labels keep their least size in dp and its
// buttons their hit areas whatever the scale.
#include "engine/Component.h"

namespace tg {

class FitInParent : public eng::Component {
public:
    float margin = 12;

    void Awake() override { Fit(); }  // already fitted in the frame it is made
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    void Fit();
};

}  // namespace tg
