#pragma once
// Shows how many heroes, exits, diamonds or extra diamonds are placed, and whether that number
// lies in the counter's range (-1 on either side: no bound there).
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace tg {

class EditorCounter : public eng::Component {
public:
    int32_t _MinValue = -1;
    int32_t _MaxValue = -1;
    eng::ui::Image* _BgImage = nullptr;
    eng::ui::Text* _Text = nullptr;
    eng::Color _ValidColor{0.2f, 0.45f, 0.25f, 0.85f};
    eng::Color _InvalidColor{0.75f, 0.12f, 0.1f, 0.9f};
    // What is counted, for the reason a level cannot be played ("needs 1 hero, has 2").
    std::string _Noun = "thing";
    std::string _NounPlural = "things";

    int32_t Value() const { return _value; }
    bool IsValid() const { return _isValid; }

    // Stores the value, shows it, then refreshes the validity.
    void SetAndRefreshValidity(int32_t newValue);
    // Valid unless below a set minimum or above a set maximum; tints the background.
    void RefreshValidity();
    // What the level needs of this counter, "needs at least 1 exit, has 0"; empty while valid.
    std::string Problem() const;

private:
    std::string Count(int32_t n) const;  // "1 hero", "2 heroes"

    int32_t _value = 0;
    bool _isValid = false;
};

}  // namespace tg
