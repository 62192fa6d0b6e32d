// The block just read, as the move generator and the cutter compensation (which reads on
// while it holds a move) both see it: the NC line its moves carry and whether it is the
// controller's start/end code.
#pragma once

#include <string>

// NC line of the block about to be interpreted: main_line at depth 0, else the line
// counter of the sub-program level.
int current_block_line();

// 1 when block is the controller's start/end code (its EOR character first, or second
// after one blank); never with a blank EOR or a reader plug-in.
int is_end_code_block(const std::string& block);
