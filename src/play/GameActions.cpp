/*
 * Registers the game's two axes and four buttons with the input system, binding each to keys and
 * gamepad buttons, and returns the ids that registration gives.
 */
#include "play/GameActions.h"

#include "engine/Input.h"

namespace tg {

GameActions::Ids GameActions::Define() {
    using eng::Key;
    using eng::PadButton;
    Ids ids;
    ids.horizontal = eng::Input::DefineAxis(
        HORIZONTAL, {{Key::Left, Key::A}, {Key::Right, Key::D}, 0, PadButton::DPadLeft, PadButton::DPadRight});
    // Down precedes Up just as Left precedes Right above; swapping the pairs would reverse the
    // axis.
    ids.vertical = eng::Input::DefineAxis(
        VERTICAL, {{Key::Down, Key::S}, {Key::Up, Key::W}, 1, PadButton::DPadDown, PadButton::DPadUp});
    ids.action = eng::Input::DefineButton(ACTION, {{Key::Space}, {PadButton::A}});
    ids.item = eng::Input::DefineButton(ITEM, {{Key::X, Key::LeftShift}, {PadButton::X}});
    ids.back = eng::Input::DefineButton(BACK, {{Key::Escape}, {PadButton::B}});
    ids.pause = eng::Input::DefineButton(PAUSE, {{Key::P}, {PadButton::Start}});
    return ids;
}

}  // namespace tg
