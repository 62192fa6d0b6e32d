// Text on a canvas goes through one table of hooks, `text_renderer`, so that a window backend
// can draw real glyphs while tests and batch runs use fixed metrics. The headless hooks count
// byte cells (one for an ASCII or half-width character, two for any other) at half the font
// height each and draw each non-blank cell as a box in the text colour. Text is UTF-8.
// Status text (the panes) is laid out here, above the hooks: a frame, the face colour, and
// the text split at tabs: before the first tab left-aligned, after it centred, after the
// second right-aligned.
#pragma once

#include <string>
#include <string_view>

#include "platform/drawing/pixel_rect.h"

namespace platform {

struct Canvas;

struct Font {
    int height = 16;    // px, cell height of a line
    bool bold = false;
    std::string face;   // family name; "" means the backend's default interface font
};

struct TextSize {
    int width = 0;   // px
    int height = 0;  // px
};

enum class StatusStyle { sunken, raised, borderless };

// Flags of canvas_draw_text: horizontal placement (one of the first three) and vertical.
constexpr unsigned TEXT_LEFT = 0;
constexpr unsigned TEXT_CENTER = 1;
constexpr unsigned TEXT_RIGHT = 2;
constexpr unsigned TEXT_VCENTER = 4;  // else the text's top is the rectangle's top

// Colours of the status panes' face and frame.
constexpr unsigned STATUS_FACE_COLOR = 0xF0F0F0;
constexpr unsigned STATUS_SHADOW_COLOR = 0xA0A0A0;
constexpr unsigned STATUS_HIGHLIGHT_COLOR = 0xFFFFFF;
// Space between a status pane's frame and its left-aligned text, px.
constexpr int STATUS_TEXT_MARGIN = 3;

struct TextRenderer {
    // Width in px of `text` in `font`, and the font's line height (also for empty text).
    TextSize (*measure_text)(const Font& font, std::string_view text) = nullptr;
    // Draws one line with its top-left at (x, y) in the canvas's font and text colour; with an
    // opaque background the line's box is first filled with the background colour. Honours the
    // canvas clip.
    void (*draw_text)(Canvas& canvas, int x, int y, std::string_view text) = nullptr;
    // Draws a status pane: frame by style, face, tab-aligned text (see above).
    void (*draw_status_text)(Canvas& canvas, const PixelRect& rect, std::string_view text,
                             StatusStyle style) = nullptr;
};

// Module state: the hooks in use.
extern TextRenderer text_renderer;

// Puts the headless hooks back into `text_renderer`.
void reset_drawing();

// Headless hooks; a backend may keep any of them.
TextSize headless_measure_text(const Font& font, std::string_view text);
void headless_draw_text(Canvas& canvas, int x, int y, std::string_view text);
// The status pane drawn with the canvas's shapes and the current measure/draw hooks.
void standard_draw_status_text(Canvas& canvas, const PixelRect& rect, std::string_view text,
                               StatusStyle style);

// Byte cells of a UTF-8 text: 1 for ASCII and half-width forms (U+FF61..U+FF9F), 2 for any
// other character, 0 for control characters; a byte that is not valid UTF-8 counts 1.
int text_cells(std::string_view text);

// Where the parts of a status text go: the left, centred and right-aligned pieces (any may
// be empty) with their left x, all drawn at y and clipped to `inner`.
struct StatusTextLayout {
    PixelRect inner;             // inside the frame, px
    int y = 0;                   // top of the text line, px
    std::string_view pieces[3];  // left, centred, right-aligned text
    int x[3] = {0, 0, 0};        // left edge of each piece, px
};
// Lays out `text` in `rect` with the current measure hook.
StatusTextLayout layout_status_text(const Font& font, const PixelRect& rect, std::string_view text,
                                    StatusStyle style);

}  // namespace platform
