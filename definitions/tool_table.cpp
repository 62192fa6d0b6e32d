// Allocation and clearing of the magazine arrays.
#include "definitions/tool_table.h"

#include <algorithm>
#include <new>

#include "definitions/define_settings.h"

ToolTable tool_table;

namespace {

// Empties the arrays and sets both sizes to 0, but keeps the current, shown and highest tool
// numbers and the default holder. reset_tool_table replaces those as well.
void release_arrays(ToolTable& t) {
    t.tool_shapes = {};
    t.tool_lengths = {};
    t.tool_arbors = {};
    t.tool_feeds = {};
    t.tool_limits = {};
    t.tool_shifts = {};
    t.tool_pens = {};
    t.tool_used_flags = {};
    t.max_magazine = 0;
    t.slot_count = 0;
}

}  // namespace

int alloc_tool_tables() {
    ToolTable& t = tool_table;
    // Emptying first makes the resizes below build every entry anew instead of keeping old ones,
    // and is_tool_slot refuses every slot until slot_count is set at the end.
    release_arrays(t);
    int max_magazine = define_settings.max_magazine;
    if (max_magazine < 1) max_magazine = DEFAULT_MAX_MAGAZINE;
    max_magazine = std::min(max_magazine, MAX_MAGAZINE_LIMIT);
    const auto count = static_cast<std::size_t>(max_magazine) + 1;
    try {
        t.tool_shapes.resize(count);
        t.tool_lengths.resize(count);
        t.tool_arbors.resize(count);
        t.tool_feeds.resize(count);
        t.tool_limits.resize(count);
        t.tool_shifts.resize(count, 0.0f);
        t.tool_pens.resize(count, 0);
        t.tool_used_flags.resize(count, 0);
    } catch (const std::bad_alloc&) {
        // Some arrays may already have grown when memory runs out, so all are emptied to keep
        // their lengths equal.
        release_arrays(t);
        return 0;
    }
    t.max_magazine = max_magazine;
    t.slot_count = static_cast<int>(count);
    // Needs max_magazine to be stored already: 200 gives 11, while 5 gives 5.
    t.highest_tool_number = lowest_highest_tool_number();
    return 1;
}

void free_tool_tables() { release_arrays(tool_table); }

void reset_tool_table() { tool_table = ToolTable{}; }

// Before allocation slot_count is 0, so even slot 0 is refused.
int is_tool_slot(int n) { return n >= 0 && n < tool_table.slot_count ? 1 : 0; }

int lowest_highest_tool_number() {
    const int max_magazine = tool_table.max_magazine;
    return max_magazine > 0 ? std::min(MIN_HIGHEST_TOOL_NUMBER, max_magazine)
                            : MIN_HIGHEST_TOOL_NUMBER;
}

void clear_tool_slot(int n) {
    if (!is_tool_slot(n)) return;
    ToolTable& t = tool_table;
    t.tool_shapes[n] = ToolShape{};
    // Only the kind is reset; the length values keep their old numbers and mean nothing while the
    // kind is LENGTH_KIND_NONE.
    t.tool_lengths[n].kind = LENGTH_KIND_NONE;
    ArborProfile& arbor = t.tool_arbors[n];
    arbor.defined = 0;
    arbor.count = 0;
    std::fill(arbor.diameters, arbor.diameters + ARBOR_MAX_SECTIONS, 0.0f);
    std::fill(arbor.lengths, arbor.lengths + ARBOR_MAX_SECTIONS, 0.0f);
    t.tool_limits[n] = ToolLoadLimit{};
    t.tool_shifts[n] = 0.0f;
    t.tool_pens[n] = 0;
    // Old loads, feeds and counts stay in the tables; enabled alone marks them as not in use.
    for (FeedTable& table : t.tool_feeds[n].tables) table.enabled = 0;
}
