// Shading of the height map: a surface normal to a shade level 0..49 under the light of
// shading_light, and a displayed cell to the brush indices and facing values of its two
// triangles. Triangle a has corners (i0, j0), (i0 + w, j0), (i0, j0 + h); triangle b has
// (i0 + w, j0 + h), (i0, j0 + h), (i0 + w, j0). A triangle faces the viewer when its
// facing value is above 0; only then is its brush computed. The brush offset picks the
// ramp: red in interference, paint, the pen or direction band, discolouration, work.
#pragma once

// Shade level of the upward normal (0, 0, 1); set by every full render.
extern int flat_level;

// Shade 0..49 of the unit normal n (single precision) under the light and the view.
int shade_level(const float n[3]);

// Brush indices (into the shade brushes) and facing values of the two triangles of the
// displayed cell with corner (i0, j0), width w and height h in nodes; i1 and j1 are not
// used. brush[0] is triangle a's, brush[1] triangle b's; a brush is left unchanged for a
// triangle that faces away.
void cell_shade_colours(int i0, int i1, int w, int j0, int j1, int h, int brush[2], float* facing_a,
                        float* facing_b);

// The band of a triangle from its three corner codes: the code shared by at least two
// corners when not 0; else the single non-zero code when the other two are 0; else 0.
int triangle_band(int c0, int c1, int c2);
