// Results of the program pre-scan (lengths, times, extents, feeds, the tools used in
// order and the codes that occur) and the mark that a pre-scan is running, which the
// interpreter, the move generator and the compensation consult.
#pragma once

#include <cstdint>
#include <vector>

constexpr int PRESCAN_TOOL_ENTRIES = 200;
constexpr int USED_CODE_COUNT = 200;     // G and M numbers 0..199
constexpr int USED_OFFSET_COUNT = 1000;  // D and H numbers 0..999
constexpr double STATISTICS_MAX_START = -9999999.0;
constexpr double STATISTICS_MIN_START = 9999999.0;

struct PrescanToolEntry {
    int tool = 0;                 // tool in the spindle
    double total_length = 0.0;    // mm of all moves
    double cutting_length = 0.0;  // mm below RAPID FEEDRATE
    double time = 0.0;            // s
};

struct ProgramStatistics {
    int prescan_running = 0;  // 1 while prescan_nc_program runs
    int prescan_kind = 0;     // 1 statistics (used codes are collected), 0 none
    double LENR = 0.0;        // mm at rapid speed
    double LENF = 0.0;        // mm of feed moves below RAPID FEEDRATE
    double TIMER = 0.0;       // s at rapid speed
    double TIMEF = 0.0;       // s of feed below RAPID FEEDRATE
    double LEN1 = 0.0;        // mm of G00 moves
    double LEN2 = 0.0;        // mm of feed moves
    double TIME1 = 0.0;       // s of G00 moves, tool changes, dwells under G00
    double TIME2 = 0.0;       // s of feed segments and dwells under a feed
    double max_all[3] = {STATISTICS_MAX_START, STATISTICS_MAX_START, STATISTICS_MAX_START};
    double min_all[3] = {STATISTICS_MIN_START, STATISTICS_MIN_START, STATISTICS_MIN_START};
    double max_cut[3] = {STATISTICS_MAX_START, STATISTICS_MAX_START, STATISTICS_MAX_START};
    double min_cut[3] = {STATISTICS_MIN_START, STATISTICS_MIN_START, STATISTICS_MIN_START};
    double MAXF = STATISTICS_MAX_START;   // mm/min
    double MAXF2 = STATISTICS_MAX_START;  // mm/min, highest feed below RAPID FEEDRATE
    double MINF = STATISTICS_MIN_START;   // mm/min
    double MAXS = STATISTICS_MAX_START;   // rpm
    int tool_entry_count = 1;             // 1..200
    PrescanToolEntry tool_entries[PRESCAN_TOOL_ENTRIES + 1];  // entries 1..200
    std::uint8_t used_d[USED_OFFSET_COUNT] = {};
    std::uint8_t used_h[USED_OFFSET_COUNT] = {};
    std::vector<std::uint8_t> used_t;  // MAX MAGAZINE + 1 flags
    std::uint8_t used_g[USED_CODE_COUNT] = {};
    std::uint8_t used_m[USED_CODE_COUNT] = {};
    int line_count = 0;  // last main-program line reached
};

extern ProgramStatistics program_statistics;

// Initial values of a pre-scan: totals 0, extremes at their start values, used flags 0,
// one tool entry holding current_tool; the running mark and the kind are kept.
void reset_program_statistics(int current_tool, int max_magazine);

// Sets the used flag of G (letter 'G') or M ('M') number n while a statistics pre-scan runs.
void note_used_code(char letter, int n);
