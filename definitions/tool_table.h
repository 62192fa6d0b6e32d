// The magazine: slots 0..MAX MAGAZINE as parallel arrays of shape, length record, holder,
// feed tables, load limits, shift and pen, plus one used flag per tool number. Slot 0 holds
// a tool that an NC program supplies through plug-ins ("TMP"); slots 1.. come from the
// tool file. The arrays are allocated once, after the settings give MAX MAGAZINE, and are
// never resized; the tool file reader rebuilds their contents in place. Every array holds
// slot_count entries, at least 12, so the slots the tool panel cycles through always exist.
#pragma once

#include <cstdint>
#include <vector>

#include "workpiece/tool_records.h"

constexpr int MIN_HIGHEST_TOOL_NUMBER = 11;  // the tool panel shows slots 1..11 at least
constexpr int MAX_MAGAZINE_LIMIT = 99999;    // larger MAX MAGAZINE values are taken as this

struct ToolTable {
    int max_magazine = 0;    // highest slot a MAGAZINE line may name; 0 before allocation
    int slot_count = 0;      // entries of every array below: max_magazine + 1
    std::vector<ToolShape> tool_shapes;
    std::vector<ToolLength> tool_lengths;
    std::vector<ArborProfile> tool_arbors;
    std::vector<ToolFeedTable> tool_feeds;
    std::vector<ToolLoadLimit> tool_limits;
    std::vector<float> tool_shifts;          // mm along the tool axis
    std::vector<int> tool_pens;              // 0..7 (slot 0: -1 keeps the previous pen)
    std::vector<std::uint8_t> tool_used_flags;  // per T number, set by the pre-scan

    int current_tool_number = 1;   // slot of the current tool
    int shown_tool_number = 1;     // slot shown in the tool panel and tool dialog
    // Largest MAGAZINE number read: at least 11, but never beyond max_magazine.
    int highest_tool_number = MIN_HIGHEST_TOOL_NUMBER;
    ArborProfile default_arbor;    // holder given before the first MAGAZINE line
};

extern ToolTable tool_table;

// Allocates every array for define_settings.max_magazine slots plus slot 0, every slot
// cleared. A MAX MAGAZINE below 1 is taken as the default 200, one above
// MAX_MAGAZINE_LIMIT as the limit. Returns 1, or 0 when memory runs out (the table is then empty).
// Called once by the settings reader; a second call reallocates.
int alloc_tool_tables();

// Releases every array and every slot's name; the table is empty afterwards.
void free_tool_tables();

// Empties the table and returns the numbers and the default holder to their start values.
void reset_tool_table();

// 1 when n is a slot of the allocated arrays, else 0.
int is_tool_slot(int n);

// The start value of highest_tool_number for the allocated table: 11, or max_magazine
// when that is smaller.
int lowest_highest_tool_number();

// Clears slot n's records to the state before a tool file reading: every shape field 0
// and no name, no length record, no holder, no load limit, shift and pen 0, the feed
// tables disabled.
void clear_tool_slot(int n);
