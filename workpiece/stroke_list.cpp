// The recorded strokes' storage.
#include "workpiece/stroke_list.h"

StrokeList stroke_list;

void reset_stroke_list() {
    stroke_list = StrokeList{};
}
