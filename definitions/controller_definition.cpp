// The controller definition's records and their program-start values.
#include "definitions/controller_definition.h"

ControllerDefinition controller_definition;
RunStopOptions run_stop_options;
StartWorkOffset start_work_offset;

void reset_controller_definition() {
    controller_definition = ControllerDefinition{};
    run_stop_options = RunStopOptions{};
    start_work_offset = StartWorkOffset{};
}
