/*
 * Keeps recent frame rates in a ring buffer and rewrites the label from the whole buffer on every
 * Update. OnEnable sizes and zeroes the ring, so a changed FramesHistory takes effect at the next
 * enable. Until the ring has filled, its zeros count too: 30 frames at 60 FPS in a window of 60
 * give an average of 30 and a minimum of 0.
 */
#include "presentation/FPSMonitor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace tg {

namespace {

// A whole number, halves rounded away from zero.
std::string WholeNumber(float v) {
    // NaN and infinity are caught first because converting them to an integer is undefined; a zero
    // deltaTime makes Update produce infinity.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return std::to_string(static_cast<long long>(std::round(static_cast<double>(v))));
}

}  // namespace

std::string FPSMonitor::FormatLine(float avg, float min, float max, float last) {
    return "FPS " + WholeNumber(avg) + "/" + WholeNumber(min) + "/" + WholeNumber(max) + " " + WholeNumber(last);
}

void FPSMonitor::ShowLabel(bool shown) {
    if (Text && !Text->IsDestroyed() && !Text->gameObject().IsDestroyed()) Text->gameObject().SetActive(shown);
}

void FPSMonitor::OnEnable() {
    _frames.assign(static_cast<size_t>(std::max(1, FramesHistory)), 0.f);
    _iFrame = 0;
    ShowLabel(true);
}

void FPSMonitor::OnDisable() { ShowLabel(false); }

void FPSMonitor::Update() {
    // Before the first enable the ring is empty, and the modulo below would divide by zero.
    if (_frames.empty()) return;
    Last = 1 / eng::Time::deltaTime;
    _frames[static_cast<size_t>(_iFrame)] = Last;
    _iFrame = (_iFrame + 1) % static_cast<int32_t>(_frames.size());
    const auto [lo, hi] = std::minmax_element(_frames.begin(), _frames.end());
    Min = *lo;
    Max = *hi;
    Avg = std::accumulate(_frames.begin(), _frames.end(), 0.f) / static_cast<float>(_frames.size());
    if (Text && !Text->IsDestroyed()) Text->text = FormatLine(Avg, Min, Max, Last);
    // Shown, it measures every frame: the frames go on at their pace.
    eng::RequestFrame();
}

}  // namespace tg
