// Settings that shape the height grid, filled by the settings reader and the command line
// before a grid is made: which layers exist, whether they live in named shared memory, and
// how the work and move pitches are chosen. The grid reads them at every allocation.
#pragma once

#include <cstdint>
#include <string>

constexpr int SHARE_NAME_MAX_CHARS = 35;
constexpr int AUTO_PITCH_DEFAULT_CELLS = 20000;

struct GridConfig {
    int data_level = 1;          // [DMFdata] DATA_LEVEL 1..4
    int backup_enabled = 1;      // 0 for DATA_LEVEL 3 and 4: no second buffer pair
    int line_layer_enabled = 1;  // 0 for DATA_LEVEL 2 and 4: no NC line tags
    int share_mode = 0;          // [DMFdata] SHARE MODE: 1 puts the current layers in shared memory
    std::string share_name = "KIRNEXDMF";  // [DMFdata] SHARE NAME, at most 35 characters

    int auto_pitch = 0;                              // PITCH(WORK) AUTO
    int auto_cell_limit = AUTO_PITCH_DEFAULT_CELLS;  // nodes allowed by AUTO
    double work_pitch = 1.0;        // mm, the effective PITCH(WORK) for the next layout
    double configured_pitch = 1.0;  // mm, the configured PITCH(WORK) (the AUTO choice lands here)
    double minimum_pitch = 0.001;   // mm, MINIMUM PITCH(WORK); 0 or less: no floor

    int auto_move_pitch = 0;         // PITCH(MOVE) AUTO
    double move_pitch_factor = 1.0;  // AUTO factor: move pitch = work pitch x factor
    double move_pitch = 1.0;         // mm, the effective PITCH(MOVE) that runs step at

    std::uint64_t max_grid_bytes = 0;  // bytes a grid may need; 0: grid_memory_limit decides
};

extern GridConfig grid_config;

// Sets data_level and the two layer switches from a DATA_LEVEL value: 2 drops the line
// layer, 3 the backup pair, 4 both; any other value keeps both (and is stored as 1).
void set_grid_data_level(int level);
