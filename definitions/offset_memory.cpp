// The offset memories of the simulated controller.
#include "definitions/offset_memory.h"

OffsetMemory offset_memory;

void reset_offset_memory() {
    offset_memory = OffsetMemory{};
}
