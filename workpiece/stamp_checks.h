// Node by node inside a stamp: the surface of the tool's outer zones (shank, neck, holder,
// attachment) as the run's check modes shape it, the clearance-widened tool, and the cut
// of one node with its attribute byte, line tag, contact checks, volume and watched-node
// test. Everything here writes only the node itself (and, for a node whose own paint mark
// is set, that byte) and the band's accumulators; marks on neighbours are deferred to the
// end of the stamp. Required values are computed from the values at the start of the
// stamp, so no row depends on another.
// With arbor_check 1 the shank and holder are taken as long as they must be to clear the
// material: nodes in their zones raise the required lengths and are never cut. With
// arbor_check 0 nothing outside the cutting radius is cut or reported.
#pragma once

#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

// Results of outer_zone_surface.
constexpr int OUTER_CUT = 0;   // surface valid: cut the node when it lies below the node
constexpr int OUTER_KEEP = 1;  // surface valid for the scan, the node is not cut
constexpr int OUTER_SKIP = 2;  // not evaluated; the scan goes on
constexpr int OUTER_END = 3;   // nothing further out in this half row can be cut

// Surface s (mm) of the tool at a node beyond the cutting radius (rho_sq > c²) with plan
// offsets du, dv (mm, tool minus node) and height h; raises the band's required values
// with arbor_check 1. Returns OUTER_*.
int outer_zone_surface(BandResult& band, const StampParams& p, double du, double dv,
                       double rho_sq, float h, float& s);

// 1 when a node of the shank zone must be evaluated even though it does not rise above
// the scan's running surface (arbor_check 1 while the total length is still computable).
int shank_needs_evaluation(const StampParams& p, double rho_sq);

// The clearance-widened profile at max(0, rho - tool clearance); only its bottom, corner
// and flank zones touch.
void profile_clearance_test(BandResult& band, const StampParams& p, double rho_sq, float h);

// Cut state from a node of height h (mm) against the clearance surface sc (mm).
void note_clearance(BandResult& band, const StampParams& p, double rho_sq, float h, float sc);

// Lowers node index (column, row) from h to s (mm) with everything a cut involves; du, dv
// are the node's plan offsets from the tool (mm), row_weight its row's weight (mm²).
// Adds the node's volume and moment to row_volume and row_moment.
void cut_node(BandResult& band, const StampParams& p, int index, int column, int row, double du,
              double dv, double rho_sq, float h, float s, double row_weight, double& row_volume,
              double& row_moment);
