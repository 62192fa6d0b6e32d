// The current tool's profile of revolution: the height of the tool's lowest point at a
// horizontal distance rho from its axis, built zone by zone (bottom, corner, flank,
// shank, holder) from the CurrentTool and CutterGeometry. Every zone is chosen by comparing
// rho^2 with a squared radius, so the zone tests need no square root. The profile never
// falls as rho grows within the tool's reach; the stamp relies on that.
// Arithmetic is double; the result is rounded to float, the precision of the height grid.
#pragma once

// Z of the tool surface at distance rho (rho_sq = rho^2) from the axis, given the tip Z
// and the corner-centre Z (tip + corner centre height). Past the holder's last section
// the result is 0.0 (not relative to the tip). RADIUS (9) and scriber (99) tools have
// stamps of their own and are not evaluated here.
float tool_z_at_distance(double tip_z, double corner_z, double rho, double rho_sq);

// The same profile from rho^2 alone; rho is taken as sqrt(rho_sq) where it is needed.
float tool_z_at_distance_sq(double tip_z, double corner_z, double rho_sq);

struct CutterGeometry;

// True when the cutting part is one sphere of the corner radius centred on the axis (no
// bottom slope or flat, no corner offset, the corner reaching the cutting radius): its
// surface is then corner centre Z - sqrt(corner radius² - rho²) across the cutting radius.
bool cutting_part_is_ball(const CutterGeometry& g);
