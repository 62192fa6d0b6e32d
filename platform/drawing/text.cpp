// The text hooks, their headless defaults, status-pane layout and the canvas's text calls.
// The headless metrics make layouts exact in tests: a cell is half the font height wide, a
// line is one font height high, and a glyph is drawn as a box one pixel inside its cells and
// two pixels inside the line.
#include "platform/drawing/text.h"

#include <algorithm>
#include <cstdint>

#include "platform/drawing/canvas.h"
#include "platform/drawing/canvas_record.h"

namespace platform {

// Routes text drawing through a replaceable table of hooks. The canvas calls log themselves when a
// record is attached, then call the hook, or place the text with the measure hook first. The
// standard status pane is built from the current measure and draw hooks, so replacing those
// changes its text too. The headless hooks share next_char, char_cells and cell_width, which keeps
// measured widths and drawn boxes in step. Clip, background mode and record are changed on the
// canvas itself around hook calls and put back afterwards.
TextRenderer text_renderer{headless_measure_text, headless_draw_text, standard_draw_status_text};

namespace {

// Decodes the UTF-8 character at text[i] and moves i past it; -1 for a byte that does not
// start a valid sequence (i then moves by one).
std::int32_t next_char(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return std::uint8_t(text[k]); };
    std::uint8_t b0 = byte(i);
    // The lead byte's high bits give the length: 110 means two bytes, 1110 three, 11110 four. A
    // stray continuation byte gets 0 and is rejected.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + std::size_t(len) > text.size()) {
        ++i;
        return -1;
    }
    // The mask drops the length bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and adding the
    // six bits 0x29 gives 0xE9.
    std::int32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        std::uint8_t b = byte(i + std::size_t(k));
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a valid character there is not lost.
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += std::size_t(len);
    return cp;
}

int char_cells(std::int32_t cp) {
    if (cp < 0) return 1;
    if (cp < 0x20 || cp == 0x7F) return 0;
    if (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) return 1;
    return 2;
}

// Odd heights round down (15 gives 7), and the floor of 1 keeps tiny fonts from measuring zero
// wide.
int cell_width(const Font& font) { return std::max(1, font.height / 2); }

// Draws `text` at (x, y) clipped to `r` on top of the canvas clip.
void draw_text_within(Canvas& c, int x, int y, const PixelRect& r, std::string_view text) {
    // The draw hook takes no clip argument, so the limit is passed through the canvas.
    // Intersecting with an active clip means r can only narrow it, and both fields are restored
    // after the call.
    bool was_on = c.clip_on;
    PixelRect was = c.clip;
    c.clip = was_on ? intersect_pixel_rects(was, r) : r;
    c.clip_on = true;
    text_renderer.draw_text(c, x, y, text);
    c.clip_on = was_on;
    c.clip = was;
}

// Draws `text` placed in `r` by `flags`, clipped to r.
void draw_text_placed(Canvas& c, const PixelRect& r, std::string_view text, unsigned flags) {
    TextSize size = text_renderer.measure_text(c.font, text);
    int x = r.left;
    // Text wider than r gets an x left of r.left when centred or right-aligned; the clip to r then
    // cuts off what sticks out.
    if ((flags & 3) == TEXT_CENTER) x = r.left + (r.right - r.left - size.width) / 2;
    if ((flags & 3) == TEXT_RIGHT) x = r.right - size.width;
    int y = (flags & TEXT_VCENTER) ? r.top + (r.bottom - r.top - size.height) / 2 : r.top;
    draw_text_within(c, x, y, r, text);
}

}  // namespace

void reset_drawing() {
    text_renderer.measure_text = headless_measure_text;
    text_renderer.draw_text = headless_draw_text;
    text_renderer.draw_status_text = standard_draw_status_text;
}

int text_cells(std::string_view text) {
    int cells = 0;
    // The loop has no step of its own because next_char moves i by at least one byte, even on
    // invalid input.
    for (std::size_t i = 0; i < text.size();) cells += char_cells(next_char(text, i));
    return cells;
}

TextSize headless_measure_text(const Font& font, std::string_view text) {
    return TextSize{text_cells(text) * cell_width(font), font.height};
}

void headless_draw_text(Canvas& c, int x, int y, std::string_view text) {
    RasterTarget t = canvas_target(c);
    if (pixel_rect_empty(t.clip)) return;
    // Measured with the headless function rather than the hook, so the background box fits the
    // cells drawn below even if another measure hook is installed.
    TextSize size = headless_measure_text(c.font, text);
    if (c.background_mode == BackgroundMode::opaque)
        raster_fill_rect(t, PixelRect{x, y, x + size.width, y + size.height}, c.background_color);
    int cw = cell_width(c.font);
    int at = x;
    for (std::size_t i = 0; i < text.size();) {
        std::int32_t cp = next_char(text, i);
        int w = char_cells(cp) * cw;
        // Blanks, including the wide space U+3000, advance without a box. At height 16 an "A"
        // drawn at (0, 0) fills columns 1 to 6 and rows 2 to 13.
        if (w > 0 && cp != ' ' && cp != 0x3000)
            raster_fill_rect(t, PixelRect{at + 1, y + 2, at + w - 1, y + size.height - 2}, c.text_color);
        at += w;
    }
}

StatusTextLayout layout_status_text(const Font& font, const PixelRect& rect, std::string_view text,
                                    StatusStyle style) {
    StatusTextLayout out;
    int frame = style == StatusStyle::borderless ? 0 : 1;
    out.inner = PixelRect{rect.left + frame, rect.top + frame, rect.right - frame, rect.bottom - frame};
    // Pieces: up to the first tab left, then centred up to the next tab, then right-aligned up
    // to a third tab (anything after it is not shown).
    int slot = 0;
    std::size_t start = 0;
    // i runs up to text.size() itself so that the end of the text closes the last piece: "a\tb"
    // gives "a", "b" and an empty third piece. The pieces are views into text, so the layout must
    // not outlive it.
    for (std::size_t i = 0; i <= text.size() && slot < 3; ++i) {
        if (i < text.size() && text[i] != '\t') continue;
        out.pieces[slot++] = text.substr(start, i - start);
        start = i + 1;
    }
    int left = out.inner.left + STATUS_TEXT_MARGIN, right = out.inner.right;
    // Measuring empty text yields the line height alone, so y does not depend on which pieces are
    // filled.
    int height = text_renderer.measure_text(font, "").height;
    out.y = out.inner.top + (out.inner.bottom - out.inner.top - height) / 2;
    out.x[0] = left;
    // Centring is between the left margin and the right edge, not across the whole pane. With
    // inner columns 1 to 98, left is 4 and right 99, so a piece 16 wide starts at 4 + 79 / 2 = 43.
    out.x[1] = left + (right - left - text_renderer.measure_text(font, out.pieces[1]).width) / 2;
    out.x[2] = right - text_renderer.measure_text(font, out.pieces[2]).width;
    return out;
}

void standard_draw_status_text(Canvas& c, const PixelRect& rect, std::string_view text,
                               StatusStyle style) {
    RasterTarget t = canvas_target(c);
    StatusTextLayout lay = layout_status_text(c.font, rect, text, style);
    if (style != StatusStyle::borderless) {
        Color top_left = style == StatusStyle::sunken ? STATUS_SHADOW_COLOR : STATUS_HIGHLIGHT_COLOR;
        Color bottom_right = style == StatusStyle::sunken ? STATUS_HIGHLIGHT_COLOR : STATUS_SHADOW_COLOR;
        // The order settles the corners: the bottom line paints over the lower end of the left
        // line, while the right line starts one row down and leaves the top right corner in the
        // top_left colour.
        raster_fill_rect(t, PixelRect{rect.left, rect.top, rect.right, rect.top + 1}, top_left);
        raster_fill_rect(t, PixelRect{rect.left, rect.top, rect.left + 1, rect.bottom}, top_left);
        raster_fill_rect(t, PixelRect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottom_right);
        raster_fill_rect(t, PixelRect{rect.right - 1, rect.top + 1, rect.right, rect.bottom}, bottom_right);
    }
    raster_fill_rect(t, lay.inner, STATUS_FACE_COLOR);
    // An opaque mode would make the draw hook fill each piece's box with the canvas background
    // over the face just painted.
    BackgroundMode mode = c.background_mode;
    c.background_mode = BackgroundMode::transparent;
    for (int k = 0; k < 3; ++k) {
        if (lay.pieces[k].empty()) continue;
        draw_text_within(c, lay.x[k], lay.y, lay.inner, lay.pieces[k]);
    }
    c.background_mode = mode;
}

void canvas_text_out(Canvas& c, int x, int y, std::string_view text) {
    if (c.record) {
        c.record->push_back("text_out " + std::to_string(x) + " " + std::to_string(y) + " " +
                            quoted_text(text));
    }
    // The record is detached while the hook runs, so canvas text calls made inside it add no
    // entries and one call logs one line. The pointer must be put back afterwards or later calls
    // would go unlogged.
    std::vector<std::string>* record = c.record;
    c.record = nullptr;
    text_renderer.draw_text(c, x, y, text);
    c.record = record;
}

TextSize canvas_text_size(const Canvas& c, std::string_view text) {
    // Measuring draws nothing and leaves no entry in the record.
    return text_renderer.measure_text(c.font, text);
}

void canvas_draw_text(Canvas& c, const PixelRect& r, std::string_view text, unsigned flags) {
    if (c.record) {
        c.record->push_back("draw_text " + rect_text(r) + " " + std::to_string(flags) + " " +
                            quoted_text(text));
    }
    std::vector<std::string>* record = c.record;
    c.record = nullptr;
    // The record holds the rectangle and flags as passed in, not the computed position, so the log
    // does not depend on the measure hook.
    draw_text_placed(c, r, text, flags);
    c.record = record;
}

void canvas_draw_status_text(Canvas& c, const PixelRect& r, std::string_view text,
                             StatusStyle style) {
    if (c.record) {
        // Indexed by the enum's value, so the names must stay in the order of StatusStyle and grow
        // with it.
        static const char* const STYLES[] = {"sunken", "raised", "borderless"};
        c.record->push_back("status_text " + rect_text(r) + " " + STYLES[int(style)] + " " +
                            quoted_text(text));
    }
    std::vector<std::string>* record = c.record;
    c.record = nullptr;
    text_renderer.draw_status_text(c, r, text, style);
    c.record = record;
}

}  // namespace platform
