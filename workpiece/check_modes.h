// The run's check modes and run-kind flags that the cutting kernel and the tool selection
// read. The settings reader sets the modes from [Define] INTERFERENCE, ARBOR CHECK, HEIGHT
// CHECK, CHIP-W CHECK and SPINDLE CHECK, the menu commands change them, and the run sets
// fast_run and optimise at its start. Start values are those of the default settings.
#pragma once

struct CheckModes {
    int rapid_check = 1;   // rapid move into material: 0 off, 1 abort, 2 pause
    int arbor_check = 3;   // shank and holder: 0 ignore, 1 compute the required projection
                           // length, 2 cut with the shape, 3 abort, 4 pause
    int length_check = 0;  // effective cutting length: 0 force, 1 compute, 2 abort, 3 pause
    int tip_check = 0;     // tip width / centre height: 0 force, 1 compute, 2 abort, 3 pause
    int spindle_check = 0;          // spindle speed: 0 off, 1 abort, 2 pause
    double spindle_min = 0.0;       // rev/min, lower limit of SPINDLE CHECK
    double spindle_max = 0.0;       // rev/min, upper limit of SPINDLE CHECK
    int spindle_limits_given = 0;   // 1 when both limits were given
    int any_check_pauses = 0;       // 1 when a check above is in its pause mode
    int fast_run = 0;      // 1 while a fast run is active
    int optimise = 0;      // 1 during a run with optimised NC output
};

extern CheckModes check_modes;

// Returns the check modes and flags to their start values.
void reset_check_modes();
