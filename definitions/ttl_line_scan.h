// The state of the keyword scan of one tool file slot line, shared by the shape keywords
// and the other keywords. The scan owns a position into a NUL-terminated line; handlers
// move it forward only and never past the line's end.
#pragma once

#include "definitions/text_syntax.h"

struct LineScan {
    int slot = 0;             // magazine slot the line describes
    const char* line = "";    // the line, newline kept
    int len = 0;              // its length
    int pos = 0;              // scan position, 0..len
    bool drill_seen = false;  // after DRILL no further shape keyword is taken on the line
};

// Reads a list of values: the first at the first number start, the others after ",".
struct ValueList {
    LineScan& s;
    bool first = true;
    float next() {
        float v = 0.0f;
        if (first) {
            read_float_at(s.pos, s.line, v);
            first = false;
        } else {
            read_next_float(s.pos, s.line, v);
        }
        return v;
    }
};

// Tries the shape keywords at the scan position; on a match handles it and returns true.
bool try_shape_keyword(LineScan& s);
