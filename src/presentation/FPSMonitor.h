#pragma once
// Shows the frame rate over the last FramesHistory frames as "FPS avg/min/max last" while
// enabled (the "show FPS" option). Every enable restarts the window with zeros.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng::ui {
class Text;
}

namespace tg {

class FPSMonitor : public eng::Component {
public:
    int32_t FramesHistory = 60;  // at least 1
    eng::ui::Text* Text = nullptr;

    float Min = 0, Avg = 0, Max = 0, Last = 0;

    // "FPS 58/41/61 60": each number rounded to a whole one.
    static std::string FormatLine(float avg, float min, float max, float last);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowLabel(bool shown);

    std::vector<float> _frames;
    int32_t _iFrame = 0;
};

}  // namespace tg
