// Plain types shared by the message, window, menu and dialog services: handles, rectangles
// and the message record. Handles are numbers that are never reused within a process, so a
// stale handle is simply not found; 0 means "none".
#pragma once

#include <cstdint>

#include "platform/drawing/pixel_rect.h"

namespace platform {

using WindowId = std::uint32_t;  // 0: no window
using MenuId = std::uint32_t;    // 0: no menu
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A window procedure: window, message number, the two parameters; returns the result.
using WindowProc = LResult (*)(WindowId window, unsigned message, WParam wparam, LParam lparam);

// Points and rectangles are the drawing layer's pixel types, so a rectangle that drawing
// changed can be handed straight to invalidate_rect. Right and bottom are exclusive.
using Point = PixelPoint;
using Rect = PixelRect;

inline int rect_width(const Rect& r) {
    return r.right - r.left;
}
inline int rect_height(const Rect& r) {
    return r.bottom - r.top;
}
inline bool rect_empty(const Rect& r) {
    return pixel_rect_empty(r);
}
inline bool rect_contains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// The smallest rectangle holding both; an empty rectangle counts as nothing.
Rect rect_union(const Rect& a, const Rect& b);
// The common part; empty (all zero) when they do not overlap.
Rect rect_intersect(const Rect& a, const Rect& b);

// One queued message, as get_message and peek_message hand it out.
struct Message {
    WindowId window = 0;   // target window; 0 for a message to the thread
    unsigned message = 0;  // message number (message_ids.h)
    WParam wparam = 0;
    LParam lparam = 0;
    std::uint32_t time_ms = 0;  // shell clock when it was queued
    // For WM_KEYDOWN / WM_SYSKEYDOWN: the character the key produces (0 none), turned
    // into WM_CHAR / WM_SYSCHAR by translate_message.
    std::uint32_t character = 0;
};

}  // namespace platform
