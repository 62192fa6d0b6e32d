// The NC line and the start/end-code test of the block just read.
#include "nc/current_block.h"

#include "definitions/controller_definition.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/subprogram_stack.h"

int current_block_line() {
    return subprogram_stack.depth == 0 ? nc_source.main_line : current_subprogram_level().line;
}

int is_end_code_block(const std::string& b) {
    const char code = controller_definition.start_code;
    if (code == ' ' || reader_registers.active || b.empty()) return 0;
    return (b[0] == code || (b[0] == ' ' && b.size() > 1 && b[1] == code)) ? 1 : 0;
}
