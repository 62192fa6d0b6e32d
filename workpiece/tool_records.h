// The records that describe one tool of the magazine: its cutter shape, length record,
// holder (arbor) profile, the feed tables of the optimised NC output and the load limits.
// The tool table holds one of each per slot; the current tool carries copies that the
// cutting kernel evaluates. Lengths are millimetres, angles degrees, feeds mm/min.
// Invariants: ArborProfile.count <= 10; ToolFeedTable counts <= 19.
#pragma once

#include <optional>
#include <string>

// Tool types (ToolShape.type).
constexpr int TOOL_TYPE_GENERAL = 0;     // CUTTER, DRILL
constexpr int TOOL_TYPE_BALL = 1;
constexpr int TOOL_TYPE_FLAT = 2;
constexpr int TOOL_TYPE_BULL = 3;
constexpr int TOOL_TYPE_TAPER_BALL = 4;
constexpr int TOOL_TYPE_VERTICAL = 5;
constexpr int TOOL_TYPE_OVAL = 6;
constexpr int TOOL_TYPE_T_THROW = 7;     // only plug-ins supply it
constexpr int TOOL_TYPE_RADIUS = 9;      // radius form tool
constexpr int TOOL_TYPE_SCRIBER = 99;    // KEGAKI

// Length record kinds (ToolLength.kind).
constexpr int LENGTH_KIND_NONE = 0;
constexpr int LENGTH_KIND_LENGTH = 1;
constexpr int LENGTH_KIND_LENGTH2 = 2;
constexpr int LENGTH_KIND_LENGTH3 = 3;
constexpr int LENGTH_KIND_LENGTH2A = 12;
constexpr int LENGTH_KIND_LENGTH3A = 13;

// Holder kinds (ArborProfile.kind).
constexpr int ARBOR_KIND_ARBOR = 0;      // stepped sections
constexpr int ARBOR_KIND_ARBOR2 = 1;     // conical sections
constexpr int ARBOR_KIND_ARBOR3 = 2;     // sections from one diameter to the next, with flags
constexpr int ARBOR_MAX_SECTIONS = 10;

// Load-limit kinds (ToolLoadLimit.kind).
constexpr int LIMIT_KIND_NONE = 0;
constexpr int LIMIT_KIND_LIMIT = 1;
constexpr int LIMIT_KIND_LIMITS = 2;
constexpr int LIMIT_KIND_LIMITP = 11;
constexpr int LIMIT_KIND_LIMITSP = 12;

// Feed tables of ToolFeedTable.tables.
constexpr int FEED_TABLE_GENERAL = 0;
constexpr int FEED_TABLE_VERTICAL = 1;
constexpr int FEED_TABLE_UP_CUT = 2;
constexpr int FEED_TABLE_DOWN_CUT = 3;
constexpr int FEED_TABLE_COUNT = 4;
constexpr int FEED_TABLE_MAX_FEEDS = 20;
constexpr int FEED_TABLE_MAX_LOADS = 19;

struct ToolShape {
    int defined = 0;               // 1 when a MAGAZINE line (or a plug-in) named the slot
    int type = TOOL_TYPE_GENERAL;  // TOOL_TYPE_*; -1 marks an emptied plug-in slot
    float diameter = 0.0f;         // D, mm
    float corner_radius = 0.0f;    // R, mm (negative: inverted corner)
    float second_radius = 0.0f;    // second radius of a T-throw tool from a plug-in, mm
    float corner_offset = 0.0f;    // e: corner centre's distance from the axis, mm
    float corner_height = 0.0f;    // f: corner centre's height above the tip, mm
    float bottom_angle = 0.0f;     // degrees
    float bottom_angle_limit = 0.0f;  // value after ";" behind the bottom angle, mm
    float taper_angle = 0.0f;      // side taper, degrees
    float taper_limit = 0.0f;      // limit diameter of the taper, mm
    float tip_width = 0.0f;        // tip width of a vertical tool, mm
    float plugin_value_1 = 0.0f;   // extra values of a T-throw tool from a plug-in
    float plugin_value_2 = 0.0f;
    float length = 0.0f;           // h: cutting length, mm
    std::optional<std::string> name;  // the tool's name, none when not given
};

struct ToolLength {
    int kind = LENGTH_KIND_NONE;   // LENGTH_KIND_*
    // [0] projection length tip to holder face, [1] start of the shank zone above the tip,
    // [2] rise of the shank cone (LENGTH2) or neck length (LENGTH3), [3] neck taper angle
    // (degrees), [4] shank taper angle (degrees), [5] shank diameter; mm unless noted.
    float values[6] = {};
};

struct ArborProfile {
    int defined = 0;               // 1 when the profile describes a holder
    int kind = ARBOR_KIND_ARBOR;   // ARBOR_KIND_*
    int count = 0;                 // sections, 0..10
    float diameters[ARBOR_MAX_SECTIONS + 1] = {};  // mm; [0..count] for ARBOR3, else [0..count-1]
    float lengths[ARBOR_MAX_SECTIONS] = {};        // mm, section lengths along the axis
    int flags[ARBOR_MAX_SECTIONS] = {};            // ARBOR3 per-section flags; 0 otherwise
};

struct FeedTable {
    int enabled = 0;               // 1 once an OPT-F line gave the table
    int count = 0;                 // load breakpoints, 0..19
    float feeds[FEED_TABLE_MAX_FEEDS] = {};  // mm/min; feeds[count] is the last feed
    float loads[FEED_TABLE_MAX_LOADS] = {};  // loads[k] lies between feeds[k] and feeds[k+1]
};

struct ToolFeedTable {
    FeedTable tables[FEED_TABLE_COUNT];  // general, vertical, up-cut, down-cut
};

struct ToolLoadLimit {
    int kind = LIMIT_KIND_NONE;    // LIMIT_KIND_*
    float values[4] = {};          // mm^2 (a percentage is converted to the cross-section)
};
