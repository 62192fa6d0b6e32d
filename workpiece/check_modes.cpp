// The run's check modes and run-kind flags.
#include "workpiece/check_modes.h"

CheckModes check_modes;

void reset_check_modes() { check_modes = CheckModes{}; }
