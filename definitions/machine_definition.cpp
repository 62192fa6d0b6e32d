// The machine definition's record and its program-start values.
#include "definitions/machine_definition.h"

MachineDefinition machine_definition;

void reset_machine_definition() {
    machine_definition = MachineDefinition{};
}
