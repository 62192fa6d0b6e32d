// The tool position and the active work offset of the NC run, kept at this level because
// the grid backup saves and the undo key restores them together with the model.
// machine position = program_position + work_offset, per machine axis X, Y, Z.
#pragma once

struct MachinePosition {
    double program_position[3] = {0.0, 0.0, 0.0};  // mm, tool position in program coordinates
    double work_offset[3] = {0.0, 0.0, 0.0};       // mm, active work offset
};

extern MachinePosition machine_position;
