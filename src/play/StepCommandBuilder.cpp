/*
 * Turns axis and button readings into one step command. Build takes the held direction from Read,
 * queues it if it counts as a new press, and puts the oldest queued press in its place when the
 * hero takes an order; the buttons pass straight through. Presses are found by comparing with the
 * previous reading, so Build has to run on steps where the hero is busy too.
 */
#include "play/StepCommandBuilder.h"

#include <cmath>

#include "engine/Input.h"

namespace tg {

StepCommandBuilder::StepCommandBuilder() : _controls(GameActions::Define()) {}

StepKeys StepCommandBuilder::Read(float inputSensitivity) const {
    using eng::Input;
    const float h = Input::GetAxis(_controls.horizontal);
    const float v = Input::GetAxis(_controls.vertical);
    const float t = 1.f - inputSensitivity;
    StepKeys keys;
    // With sensitivity 0.7 the threshold is about 0.3: an axis at 0.5 gives 1, one at -0.2 gives
    // 0.
    keys.dx = h > t ? 1 : (h < -t ? -1 : 0);
    keys.dy = v > t ? 1 : (v < -t ? -1 : 0);
    if (keys.dx != 0 && keys.dy != 0) {
        // One axis only: the stronger one, vertical on a tie.
        if (std::abs(h) > std::abs(v))
            keys.dy = 0;
        else
            keys.dx = 0;
    }
    keys.action = Input::GetButton(_controls.action);
    keys.item = Input::GetButton(_controls.item);
    return keys;
}

StepKeys StepCommandBuilder::Build(float inputSensitivity, bool heroTakesOrder) {
    StepKeys keys = Read(inputSensitivity);
    const eng::Vec2i now{keys.dx, keys.dy}, none{0, 0};
    const bool pressed = now != none && now != _lastRead && (_lastRead == none || _queue.empty());
    // A press that finds the queue full is dropped for good: _lastRead still moves on, so holding
    // the key does not queue it later.
    if (pressed && _queue.size() < MAX_QUEUED) _queue.push_back(now);
    _lastRead = now;
    if (heroTakesOrder && !_queue.empty()) {
        keys.dx = _queue.front().x;
        keys.dy = _queue.front().y;
        _queue.pop_front();
    }
    return keys;
}

}  // namespace tg
