#pragma once
// Every colour the game paints with, named once. Screens pick from here; the engine's own
// defaults stay neutral.
#include "engine/core/Math.h"

namespace palette {

using engine::Color;

constexpr Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

constexpr Color clear{0, 0, 0, 0};
constexpr Color white = Color::white();
constexpr Color black = Color::black();

// Ink: the warm dark brown of every outline and of text on cream.
constexpr Color ink = Color::hex(0x3b2a2a);
constexpr Color inkSoft = Color::hex(0x7a5c4e);
constexpr Color inkAt(float alpha) { return withAlpha(ink, alpha); }
// The soft drop shadow under white text.
constexpr Color shadow = inkAt(0.45f);
constexpr Color blackAt(float alpha) { return withAlpha(black, alpha); }

// The cream panels' own shades.
constexpr Color creamShade = Color::hex(0xe9d3ab);
constexpr Color creamStripe = Color::hex(0xf4e4c4);

// The game-over screen's night-blue veil and how far it darkens the field.
constexpr Color veil = Color::hex(0x16244a);
constexpr float veilAlpha = 0.55f;

// The pond and its sky.
constexpr Color sky = Color::hex(0xbfe6fb);
constexpr Color skyShadow = Color::hex(0x1d4f73);
constexpr Color marker = Color::hex(0x33cc66);  // the bounce row's debug marks

// Button families' edges, for the white captions on them.
constexpr Color blue = Color::hex(0x2c78c6);
constexpr Color green = Color::hex(0x3a9c45);
constexpr Color orange = Color::hex(0xe0731d);

// Signals: titles, rewards, records and the wallet's flashes.
constexpr Color titleRed = Color::hex(0xa8302a);
constexpr Color expGreen = Color::hex(0x2f9e4a);
constexpr Color doubled = Color::hex(0xf26b1d);
constexpr Color newBest = Color::hex(0xf2561d);
constexpr Color gemsIn = Color::hex(0x9dff7a);
constexpr Color gemsOut = Color::hex(0xff7b6b);
constexpr Color hitFlash{1, 0.45f, 0.45f, 1};

// The sparkles beside a score.
constexpr Color sparkleOrange = Color::hex(0xff9a2e);
constexpr Color sparklePink = Color::hex(0xff6fb5);
constexpr Color sparkleYellow = Color::hex(0xffcb35);

}  // namespace palette
