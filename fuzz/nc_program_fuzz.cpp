// Fuzz target of the NC block reader, the interpreter and the move generator: the first
// byte of an input picks one of several controller set-ups (dialect, decimal point, offsets,
// canned-cycle and rapid rules), the rest is the main program, run move by move and each
// move transformed, as a run does, for at most a few thousand moves. Sub-program calls to
// files that do not exist are part of what is explored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/switches.h"
#include "tests/nc/nc_harness.h"

namespace {

constexpr int FUZZ_MAX_MOVES = 2000;

const char* const CONTROLLER_SETUPS[] = {
    "",
    "DECIMAL POINT = NORMAL\nMEMORY D1= 5\nMEMORY H1= 100\n",
    "DECIMAL POINT = NO\nUNIT = .01\nCODE CHECK = YES\nCHECK F0 = YES\n",
    "PRODUCT = OSP\nDECIMAL POINT = NORMAL\n",
    "PRODUCT = HEIDENHAIN\nDECIMAL POINT = NORMAL\n",
    "DECIMAL POINT = NORMAL\nCYCLE(D) = 1.0\nG00MODE = ASYNC1\nINITIAL PLANE = ZX\n",
    "DECIMAL POINT = NORMAL\nG81 CLEARANCE = 0.5\nCHECK REVERSE ARC = YES\n",
};
constexpr std::size_t SETUP_COUNT = sizeof CONTROLLER_SETUPS / sizeof CONTROLLER_SETUPS[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    batch_mode = 1;
    NcCase c;
    c.controller = CONTROLLER_SETUPS[data[0] % SETUP_COUNT];
    c.program.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    c.max_blocks = FUZZ_MAX_MOVES;
    run_nc_program(c);
    reset_nc_modules();
    return 0;
}
