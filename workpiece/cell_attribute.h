// The attribute byte kept for every grid node: bit 0 the paint mark, bits 1-3 the pen
// colour (pen x 2), bits 4-5 the cutting direction of the last cut, bits 6 and 7 without
// a meaning of their own (a normal cut and colour marking clear bit 6; nothing but a fast
// cut or an edit that zeroes the byte changes bit 7).
#pragma once

#include <cstdint>

using CellAttribute = std::uint8_t;

constexpr CellAttribute CELL_PAINT_MARK = 0x01;      // bit 0
constexpr CellAttribute CELL_PEN_MASK = 0x0E;        // bits 1-3, pen x 2
constexpr CellAttribute CELL_DIRECTION_MASK = 0x30;  // bits 4-5
constexpr int CELL_DIRECTION_SHIFT = 4;
constexpr CellAttribute CELL_BIT6 = 0x40;
constexpr CellAttribute CELL_BIT7 = 0x80;

// Cutting directions held in bits 4-5.
constexpr int CUT_DIRECTION_NONE = 0;
constexpr int CUT_DIRECTION_UP = 1;
constexpr int CUT_DIRECTION_DOWN = 2;
constexpr int CUT_DIRECTION_VERTICAL = 3;

// The byte that marking writes for a chosen colour position: 0-7 the pens, 8 the paint mark.
constexpr int COLOUR_POSITION_COUNT = 9;
inline constexpr CellAttribute COLOUR_POSITION_TABLE[COLOUR_POSITION_COUNT] = {0,  2,  4,  6, 8,
                                                                               10, 12, 14, 1};

// Pen colour 0-7 of a byte.
constexpr int cell_pen(CellAttribute a) {
    return (a & CELL_PEN_MASK) >> 1;
}

// Cutting direction 0-3 of a byte.
constexpr int cell_direction(CellAttribute a) {
    return (a & CELL_DIRECTION_MASK) >> CELL_DIRECTION_SHIFT;
}

// The pen bits for pen 0-7 (pen x 2); other values are masked to 0-7.
constexpr CellAttribute cell_pen_byte(int pen) {
    return static_cast<CellAttribute>((pen & 7) << 1);
}

// The byte with its direction bits replaced by direction 0-3.
constexpr CellAttribute cell_with_direction(CellAttribute a, int direction) {
    return static_cast<CellAttribute>((a & ~CELL_DIRECTION_MASK) |
                                      ((direction & 3) << CELL_DIRECTION_SHIFT));
}
