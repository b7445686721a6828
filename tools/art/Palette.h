#pragma once

#include <cstdint>

namespace tg::art {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

constexpr Rgba kClear{0, 0, 0, 0};

// The game's palette: every sprite is painted from these, so the whole cave reads as one
// set. Materials come as ramps from dark to light; index 0 is the shadow side.
namespace pal {
constexpr Rgba K{22, 17, 28, 255};                                             // outline
constexpr Rgba V0{27, 23, 38, 255}, V1{36, 31, 50, 255}, V2{50, 44, 68, 255};  // cave void
constexpr Rgba G0{62, 62, 80, 255}, G1{100, 100, 118, 255}, G2{148, 148, 164, 255}, G3{204, 204, 216, 255},
    W{246, 246, 250, 255};  // stone, metal
constexpr Rgba B0{64, 40, 31, 255}, B1{104, 66, 43, 255}, B2{146, 96, 59, 255},
    B3{194, 138, 86, 255};                                                            // earth, fur, wood
constexpr Rgba R0{122, 30, 38, 255}, R1{200, 54, 46, 255};                            // red
constexpr Rgba O1{236, 124, 40, 255}, Y1{250, 202, 66, 255}, Y2{255, 242, 164, 255};  // fire, gold
constexpr Rgba N0{30, 80, 50, 255}, N1{60, 146, 64, 255}, N2{142, 208, 86, 255};      // green
constexpr Rgba U0{32, 42, 96, 255}, U1{54, 100, 182, 255}, C1{76, 192, 234, 255}, C2{190, 242, 255, 255};  // blue, cyan
constexpr Rgba M0{106, 30, 98, 255}, M1{206, 66, 172, 255}, M2{250, 158, 224, 255}, M3{255, 218, 242, 255};  // magenta
constexpr Rgba P0{62, 38, 94, 255}, P1{114, 72, 164, 255}, P2{172, 134, 224, 255};                           // violet
constexpr Rgba S1{240, 186, 146, 255};  // skin, snout
}  // namespace pal

// A shading ramp, darkest first; painters pick a step from lighting.
struct Ramp {
    Rgba c[4];
    int n = 4;
};

namespace ramp {
constexpr Ramp stone{{pal::G0, pal::G1, pal::G2, pal::G3}};
constexpr Ramp metal{{pal::G1, pal::G2, pal::G3, pal::W}};
constexpr Ramp earth{{pal::B0, pal::B1, pal::B2, pal::B3}};
constexpr Ramp dark{{pal::K, pal::G0, pal::G1, pal::G2}};
constexpr Ramp orange{{pal::R0, pal::R1, pal::O1, pal::Y1}};
constexpr Ramp green{{pal::N0, pal::N1, pal::N2, pal::Y2}};
constexpr Ramp cyan{{pal::U0, pal::U1, pal::C1, pal::C2}};
constexpr Ramp magenta{{pal::M0, pal::M1, pal::M2, pal::M3}};
constexpr Ramp violet{{pal::P0, pal::P1, pal::P2, pal::M2}};
constexpr Ramp fire{{pal::R1, pal::O1, pal::Y1, pal::Y2}};
constexpr Ramp blue{{pal::U0, pal::U1, pal::C1, pal::C2}};
constexpr Ramp red{{pal::R0, pal::R1, pal::O1, pal::Y2}};
constexpr Ramp gold{{pal::B2, pal::O1, pal::Y1, pal::Y2}};
constexpr Ramp skin{{pal::B2, pal::B3, pal::S1, pal::Y2}};
}  // namespace ramp

}  // namespace tg::art
