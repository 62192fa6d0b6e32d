// The outcome of the last stamp (contact flags, material removed, cut state and kind,
// removed volume and moment), the tool lengths that the length checks found necessary,
// and the per-band accumulators from which a stamp builds them. Every band of a stamp
// fills its own BandResult; after all bands are done the results are merged in band
// order (sums row by row, flags by OR, extremes with their paired values, the changed
// rectangle, required values by maximum), which gives exactly what a single band
// covering all rows would give.
#pragma once

#include <cstdint>
#include <vector>

#include "workpiece/cell_attribute.h"
#include "workpiece/display_hooks.h"

// StampResult.cut_kind values.
constexpr int CUT_KIND_UNSET = -1;   // no node cut yet
constexpr int CUT_KIND_GENERAL = 0;  // up-cut and down-cut mixed, or no direction
constexpr int CUT_KIND_VERTICAL = 1;
constexpr int CUT_KIND_UP = 2;
constexpr int CUT_KIND_DOWN = 3;

// StampResult.cut_state values.
constexpr int CUT_STATE_CLEAR = 0;
constexpr int CUT_STATE_TOUCHED = 1;  // the clearance-widened tool touched material
constexpr int CUT_STATE_NEAR = 2;     // within 0.1 mm of it while optimising

struct StampResult {
    int holder_contact = 0;         // a holder section touched material
    int shank_contact = 0;          // the shank or neck touched material
    int length_contact = 0;         // material above the effective cutting length
    int tip_contact = 0;            // a vertical tool's dead centre (or a RADIUS tool's recess)
    int beyond_holder_contact = 0;  // material beyond the holder radius (attachment)
    int material_removed = 0;       // 1 when any node was lowered
    int cut_state = CUT_STATE_CLEAR;
    int cut_kind = CUT_KIND_UNSET;
    double removed_volume = 0.0;  // mm³, removed height x node weight
    double removed_moment = 0.0;  // mm⁴, the same weighted by the distance from the axis
    int measured_point_cut = 0;   // 1 when the watched node was cut; the run takes it over
};

// Lengths the tool would need so that nothing but its cutting part touches material. The
// tool check log sets them to 0 at every tool line; stamps only raise them (mm).
struct RequiredValues {
    double projection_length = 0.0;  // tip to holder face
    double effective_length = 0.0;   // cutting length
    double tip_width = 0.0;          // vertical tools
    double centre_height = 0.0;      // RADIUS tools: depth of the recessed centre
    double neck_length = 0.0;        // length under the neck (Lu)
    double total_length = 0.0;       // total length (Lt); -1 once no length clears the material
    double total_length_slope = 0.0;  // auxiliary slope from which Lt follows
};

// What one band of a stamp found. Required values start as the stamp's snapshot.
struct BandResult {
    int holder_contact = 0;
    int shank_contact = 0;
    int length_contact = 0;
    int tip_contact = 0;
    int beyond_holder_contact = 0;
    int material_removed = 0;
    int cut_state = CUT_STATE_CLEAR;  // the last value set in the band's scan order
    int cut_kind = CUT_KIND_UNSET;
    int measured_point_cut = 0;
    int colouring_some = 0;  // a contact painted nodes: attribute_colouring becomes 2
    int engaged = 0;         // record_engagement was called
    double min_distance = 100000.0;  // mm, nearest contact and its height above the tip
    double min_z_difference = 0.0;
    double max_distance = 0.0;       // mm, farthest contact and its height above the tip
    double max_z_difference = 0.0;
    DirtyRect rect;
    RequiredValues required;
    int total_length_invalid = 0;  // a node made Lt impossible
    std::vector<std::int32_t> marks;  // nodes whose 3 x 3 neighbourhood is painted after the stamp
};

extern StampResult stamp_result;
extern RequiredValues required_values;

// Returns the stamp result to its start values (cut kind -1, all else 0).
void reset_stamp_result();
// Sets every required value to 0 (the tool check log does this at each tool line).
void reset_required_values();

// Clears a band's accumulators; its required values start from snapshot (the values as
// they stood when the stamp began). The mark list keeps its capacity.
void begin_band_result(BandResult& band, const RequiredValues& snapshot);

// Cut kind after a node of direction 0-3 (cell direction bits) is cut.
inline int next_cut_kind(int kind, int direction) {
    if (kind == CUT_KIND_UNSET) {
        switch (direction) {
            case CUT_DIRECTION_VERTICAL: return CUT_KIND_VERTICAL;
            case CUT_DIRECTION_UP: return CUT_KIND_UP;
            case CUT_DIRECTION_DOWN: return CUT_KIND_DOWN;
            default: return CUT_KIND_GENERAL;
        }
    }
    if (kind == CUT_KIND_UP && direction != CUT_DIRECTION_UP) return CUT_KIND_GENERAL;
    if (kind == CUT_KIND_DOWN && direction != CUT_DIRECTION_DOWN) return CUT_KIND_GENERAL;
    return kind;
}
// Cut kind of two consecutive parts of one scan (first, then second).
int combine_cut_kinds(int first, int second);

// Records a contact at distance sqrt(rho_sq) from the axis whose surface lies z_difference
// above the tool tip: the nearest and the farthest with their heights.
void band_record_engagement(BandResult& band, double rho_sq, double z_difference);

// Bands of one stamp folded together in any order, with the band (row order) from which
// each order-dependent value came, so that the fold equals merging the bands in row order:
// the cut state of the last band that set one, and the nearest and farthest contacts of
// the first band that found them at that distance. Cut kinds, flags, extremes and required
// values combine alike in any order (a stamp's nodes are all vertical or none is).
struct FoldedBands {
    BandResult result;
    int cut_state_band = -1;    // band whose cut state result holds
    int min_band = 0x7fffffff;  // band of result's nearest contact
    int max_band = 0x7fffffff;  // band of result's farthest contact
};

// Empties folded; its required values start from snapshot. The mark list keeps its
// capacity.
void begin_folded_bands(FoldedBands& folded, const RequiredValues& snapshot);

// folded.result holds the band at place `order` in row order alone (cut into it after
// begin_folded_bands): sets the bands its values came from.
void take_band_order(FoldedBands& folded, int order);

// Folds the band at place `order` in row order into folded.
void fold_band_result(FoldedBands& folded, const BandResult& band, int order);

// Folds the bands of `other` (disjoint from folded's) into folded.
void fold_folded_bands(FoldedBands& folded, const FoldedBands& other);

// Merges one band into stamp_result, engagement_stats, dirty_rect, required_values and
// the grid's attribute_colouring; bands must be merged in row order. snapshot is the
// required values at the start of the stamp. Volume sums and paint marks are not merged
// here (the stamp adds the row sums and applies the marks itself).
void merge_band_result(const BandResult& band, const RequiredValues& snapshot);
