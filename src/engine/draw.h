// The drawing calls every screen uses on top of the primitives: shapes with the table check and
// the drawing lock, the mirrored and colour-translated variants, text in the current font
// (centred, outlined, shadowed, shown at once), word-wrapped text with forced breaks and a
// continuation line, the on-screen debug lines and the rectangle outline.
#pragma once

#include "engine/types.h"
#include "engine/vfx.h"

inline constexpr u32 kFlipWorkBufferSize = 9000;  // a mirrored frame covers at most this many pixels
inline constexpr u32 kWrapLineBytes = 299;        // bytes of one wrapped line
inline constexpr u32 kLineGap = 3;                // pixels between wrapped lines
inline constexpr i32 kCentreRaise = 4;            // centred text sits this far above the box's middle
inline constexpr u32 kContinuationTextEntry = 4;  // gTempText: the line shown when text remains
inline constexpr u8 kTextColourBright = 3;        // outlined and shadowed letters
inline constexpr u8 kTextColourDim = 50;          // the dim shadowed letters
inline constexpr u8 kTextColourBlack = 0;         // outlines and shadows
inline constexpr u8 kFrameRectColour = 40;
inline constexpr u8 kMeasureMoreText = 255;       // MeasureWrappedText: the box is full, text remains

// Alignments of DrawWrappedText.
inline constexpr i32 kAlignLeft = 0;
inline constexpr i32 kAlignCentre = 1;
inline constexpr i32 kAlignRight = 2;

extern u8* gCurrentFont;                        // the font of every text service
extern u8 gTextColors[256];                     // glyph byte -> colour; 255 is not drawn
extern u8 gFlipWorkBuffer[kFlipWorkBufferSize];  // the work bitmap of every mirrored draw

// Draws one frame under the "MutexToProtectDrawShape" lock (waiting at most 10 ms; nothing is
// drawn without it); line and module name the caller in the error line of a missing table.
i32 DrawShape(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y, u32 line, const char* module);
// Draws the frame mirrored left-right about x; a frame of more pixels than the work buffer holds
// is refused and logged.
i32 DrawShapeFlip(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y);
// Draws the frame through the colour remap table.
i32 DrawShapeTranslate(ViewportRec* view, const void* shapes, i32 frame, i32 x, i32 y);
// True when the table is present (the frame is not examined); else logs "Null shape table\n".
bool IsShapeTableValidYN(const void* shapes, i32 frame);
u16 GetShapeWidth(const void* shapes, i32 frame);   // the nominal width
u16 GetShapeHeight(const void* shapes, i32 frame);  // the nominal height

void SetCurrentFont(u8* font);
u8* GetCurrentFont();
// The sum of the glyph widths of the text's bytes in the current font.
i32 GetTextWidth(const char* text);

// The single-line text services draw into the off-screen frame through gScreenView. With centre
// 1 the text is centred in the box (x0, y0)-(x1, y1); otherwise it starts at (x0, y0). An empty
// text draws nothing. The Show* variants then copy the box to the display.
void DrawTextInRect(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour);
void ShowTextInRect(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour);
// Letters in colour 3 with a black outline; the colour argument has no effect.
void DrawOutlinedText(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour);
// The same through view, which clips it; the box is given in screen coordinates.
void DrawOutlinedTextIn(ViewportRec* view, const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre);
// Letters in colour 3 over a black shadow, shown at once; the colour argument has no effect.
void ShowShadowedText(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour);
// As ShowShadowedText with letters in colour 50 and the second shade in colour.
void ShowShadowedTextDim(const char* text, i32 x0, i32 y0, i32 x1, i32 y1, i32 centre, i32 colour);

// Word-wraps text from byte offset into the box and shows each line ('}' breaks a line, a control
// byte ends the text); when text remains below the box, its last line shows the continuation
// text instead. Returns the offset where it stopped; nextLine receives the top of the line after
// the last one laid out.
u32 DrawWrappedText(i32 x0, i32 y0, i32 x1, i32 y1, i32 colour, const char* text, u32 offset, i32 align,
                    i32* nextLine);
// Lays the text out as DrawWrappedText does without drawing: the number of lines to the end of
// the text, or kMeasureMoreText when the box fills first; end receives where it stopped.
u8 MeasureWrappedText(i32 x0, i32 y0, i32 x1, i32 y1, const char* text, u32 offset, i32 unused, u32* end);

// The last four log lines at the bottom of the screen, while they are switched on.
void DrawDebugLines();

// A one-pixel outline in colour 40 on the off-screen frame.
void DrawFrameRect(i32 x0, i32 y0, i32 x1, i32 y1);
