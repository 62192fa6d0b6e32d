// The run state that the stamp reads, filled by the run before each stamp.
#include "workpiece/stamp_context.h"

StampContext stamp_context;

void reset_stamp_context() { stamp_context = StampContext{}; }

std::int32_t stamp_line_tag(const StampContext& context) {
    const std::int32_t line = context.in_subprogram ? context.main_program_line : context.move_line;
    return context.compensated ? -line : line;
}
