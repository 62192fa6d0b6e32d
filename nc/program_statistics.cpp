// Module state of the pre-scan statistics.
#include "nc/program_statistics.h"

// Shared scan totals, reset to start values before a scan and then filled in move by move.
ProgramStatistics program_statistics;

void reset_program_statistics(int current_tool, int max_magazine) {
    int running = program_statistics.prescan_running;
    int kind = program_statistics.prescan_kind;
    // Replacing the whole struct also wipes the mark and kind, hence the copies taken first.
    program_statistics = ProgramStatistics{};
    program_statistics.prescan_running = running;
    program_statistics.prescan_kind = kind;
    program_statistics.tool_entries[1].tool = current_tool;
    // A maximum of 20 gives 21 flags; a negative one still leaves slot 0.
    program_statistics.used_t.assign(
        static_cast<std::size_t>(max_magazine < 0 ? 0 : max_magazine) + 1, 0);
}

void note_used_code(char letter, int n) {
    // 199 is the last number stored; 200 or -1 would index outside the arrays.
    if (program_statistics.prescan_kind != 1 || n < 0 || n >= USED_CODE_COUNT) return;
    if (letter == 'G') program_statistics.used_g[n] = 1;
    if (letter == 'M') program_statistics.used_m[n] = 1;
}
