// The demo palette: one layout of the 256 colour indices that all demo art is drawn in, and the
// palette file writer. The program names a few indices itself (text in 3, outlines in 0, frames in
// 40, dim text in 50, ...); the ranges below are laid out around those so that every index the
// program names looks right on the demo art.
#pragma once

#include <array>
#include <vector>

#include "engine/types.h"

namespace datakit {

struct Rgb {
  u8 r, g, b;
};

using Palette = std::array<Rgb, 256>;

namespace pal {

// Fixed interface colours, 0..15.
inline constexpr u8 kBlack = 0;       // outlines and text shadows
inline constexpr u8 kInk = 1;         // dark text on light panels
inline constexpr u8 kDarkGrey = 2;
inline constexpr u8 kText = 3;        // the interface's main text colour (warm white)
inline constexpr u8 kLightGrey = 4;
inline constexpr u8 kPaleYellow = 5;  // list text
inline constexpr u8 kRed = 6;
inline constexpr u8 kGreen = 7;
inline constexpr u8 kBlue = 8;
inline constexpr u8 kOrange = 9;
inline constexpr u8 kNightBlue = 10;  // title text of a chosen list row
inline constexpr u8 kMidGrey = 11;
inline constexpr u8 kEmphasis = 12;   // emphasised words in message boxes
inline constexpr u8 kWhite = 13;
inline constexpr u8 kDeepRed = 14;
inline constexpr u8 kShadow = 15;     // dark shadow and scroll-bar fill

// Ramps of 16 shades each, darkest first: ramp base + 0 is the darkest, + 15 the lightest.
inline constexpr u8 kGreys = 16;      // 16..31 black to white
inline constexpr u8 kGolds = 32;      // 32..47 interface gold; 40 is the bright frame gold
inline constexpr u8 kSteel = 48;      // 48..63 blue-grey panel steel; 50 is dim (disabled) text
inline constexpr u8 kGrass = 64;      // 64..79 open-ground greens
inline constexpr u8 kForest = 80;     // 80..95 forest and jungle greens
inline constexpr u8 kEarth = 96;      // 96..111 browns: hills, roads (104), rough ground
inline constexpr u8 kSand = 112;      // 112..127 desert sand; 127 the text caret
inline constexpr u8 kSea = 128;       // 128..143 sea blues, deep to shallow
inline constexpr u8 kIce = 144;       // 144..159 sky, ice and snow; 151 editor captions
inline constexpr u8 kRampSize = 16;

// Flag colours, 160..175: one entry each, for national emblems.
inline constexpr u8 kFlags = 160;
enum FlagColour : u8 {
  kFlagRed = kFlags, kFlagDarkRed, kFlagBlue, kFlagNavy, kFlagSky, kFlagGreen, kFlagDarkGreen,
  kFlagYellow, kFlagOrange, kFlagWhite, kFlagBlack, kFlagMaroon, kFlagPurple, kFlagTeal,
  kFlagGold, kFlagGrey
};

// List texts, 176..191: cream shades (179 the text of an unchosen list row) and, 192..199, dark
// browns (194 its shadow).
inline constexpr u8 kCream = 176;
inline constexpr u8 kDarkBrown = 192;

// Side colours, 200..224: five colour groups (the groups of the players' flags and markers) of
// five shades each, darkest first.
inline constexpr u8 kSides = 200;
inline constexpr u8 kSideShades = 5;
inline constexpr u8 kSideGroups = 5;
enum SideGroup : u8 { kSideAxis, kSideAllied, kSideRed, kSideGreen, kSideNeutral };
constexpr u8 SideColour(u8 group, u8 shade) { return static_cast<u8>(kSides + group * kSideShades + shade); }

// Fire, 225..232: dark red to white-yellow (228 a light glow behind a chosen row's title).
inline constexpr u8 kFire = 225;
inline constexpr u8 kFireShades = 8;

// Night tints, 233..248: the colours of hexes at night, darkest first.
inline constexpr u8 kNight = 233;

// Editor colours.
inline constexpr u8 kEditorBack = 253;
inline constexpr u8 kEditorMark = 254;
// 255: white; also the value the glyph background and mirrored blits treat as "not drawn".
inline constexpr u8 kKey = 255;

}  // namespace pal

// The demo palette (both "main.pal" and "day.pal").
const Palette& DemoPalette();

// A palette file: 256 entries of blue, green, red, 0.
std::vector<u8> WritePaletteFile(const Palette& palette);

}  // namespace datakit
