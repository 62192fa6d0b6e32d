// Where the tool met material during the last stamp: the nearest and farthest contact
// from the tool axis with their height above the tip, and the tool and its position. The
// stamp resets the distances, the tool file reader resets the tool number, and the run
// reads the record when a load limit is exceeded.
#pragma once

struct EngagementStats {
    int tool_number = -1;            // tool of the recorded contacts; -1 after a tool file reading
    double min_distance = 100000.0;  // mm from the axis, nearest contact
    double min_z_difference = 0.0;   // mm, surface Z - tip Z at the nearest contact
    double max_distance = 0.0;       // mm from the axis, farthest contact
    double max_z_difference = 0.0;   // mm, surface Z - tip Z at the farthest contact
    double tool_position[3] = {0.0, 0.0, 0.0};  // mm, program position of the contact
};

extern EngagementStats engagement_stats;

// Returns the statistics to their start values.
void reset_engagement_stats();
