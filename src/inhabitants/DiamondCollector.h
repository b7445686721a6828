#pragma once
// What a diamond calls on the entity that walks into it. The hero implements it (the test
// hero of the cave tests too), so diamonds need not know the hero's class.
namespace tg {

class Diamond;

class DiamondCollector {
public:
    virtual ~DiamondCollector() = default;
    virtual void OnDiamondCollected(Diamond& diamond) = 0;
};

}  // namespace tg
