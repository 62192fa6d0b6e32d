// An attachment (angle head, square head) mounted on the spindle, as the machine
// definition describes it. The current tool carries a copy that the holder and
// attachment checks of the cutting kernel evaluate.
#pragma once

constexpr int ATTACHMENT_MAX_SECTIONS = 5;
constexpr int ATTACHMENT_SHAPE_NONE = 0;
constexpr int ATTACHMENT_SHAPE_SQUARE = 1;

struct Attachment {
    int shape = ATTACHMENT_SHAPE_NONE;  // 0 none, 1 SQUARE
    int reserved = 0;
    int count = 0;                               // sections in use, 0..5
    float widths[ATTACHMENT_MAX_SECTIONS] = {};   // mm, first value of each section pair
    float lengths[ATTACHMENT_MAX_SECTIONS] = {};  // mm, second value of each section pair
};
