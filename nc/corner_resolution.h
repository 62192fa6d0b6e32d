// The corner between two offset moves: the previous snapshot P, ending at its offset end,
// and the next snapshot N, starting at its offset start, around the programmed corner
// point K (P's programmed end). An outer corner gets corner points along the tangents or
// a G39 corner arc; an inner corner trims both moves at their crossing, or, when they do
// not cross, gets a connecting move and raises the compensation alarm.
#pragma once

// Resolves the corner of compensation_state.previous and .next: trims their offset paths
// and fills the ready segments (count, index 0) with the moves to insert between them,
// tagged with N's lines and fed at modal_feed. Returns the number of segments.
int resolve_corner();

// 1 when the two points round (round_to_increment) to the same least increments in the
// in-plane coordinates (all three when all_axes is set).
int same_at_increment(const double a[3], const double b[3], bool all_axes);
