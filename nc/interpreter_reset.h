// The reset of all interpreter state at the start of a run or of the program pre-scan.
#pragma once

// Returns the modal state, the transforms, the cycle and compensation buffers, the line
// counters and the call stack to their start values; the tool position (program_position)
// is kept and becomes the start of the CurrentMove and the run's start position. Called
// after build_subprogram_index and before the first block.
void reset_interpreter();
