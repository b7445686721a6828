#include "play/GameActions.h"

#include "engine/Input.h"

namespace tg {

void GameActions::Define() {
    using eng::Key;
    using eng::PadButton;
    eng::Input::DefineAxis(HORIZONTAL,
                           {{Key::Left, Key::A}, {Key::Right, Key::D}, 0, PadButton::DPadLeft, PadButton::DPadRight});
    eng::Input::DefineAxis(VERTICAL,
                           {{Key::Down, Key::S}, {Key::Up, Key::W}, 1, PadButton::DPadDown, PadButton::DPadUp});
    eng::Input::DefineButton(ACTION, {{Key::Space}, {PadButton::A}});
    eng::Input::DefineButton(ITEM, {{Key::X, Key::LeftShift}, {PadButton::X}});
}

}  // namespace tg
