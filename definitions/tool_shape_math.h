// Small computations on tool shapes shared by the tool file reader and the plug-in tool
// import: the limit diameter of a taper, the flat width of a radius form tool, and load
// values given as a percentage of the tool's cross-section. Pure functions.
#pragma once

// value := value x pi x diameter^2 x 0.0025: the given percentage of the tool's circular
// cross-section pi x D^2 / 4, mm^2.
void percent_of_tool_area(float& value, float diameter);

// 1 when the text's first field (up to its first ",") holds a "%" and a "," follows it;
// 0 otherwise, also when there is no ",".
int has_percent_before_comma(const char* text);

// Bounds the taper limit diameter `limit` (mm) of a tool with diameter D, corner radius R,
// bottom angle A and taper angle B (degrees) and cutting length h: not below the flank's
// diameter at the corner, not above its diameter at the height h. Computed in double.
void taper_tool_limit(float D, float R, float A, float B, float h, float& limit);

// Flat width D/2 - R - w of a radius form tool with corner height h, where w is the half
// chord of the corner arc at the height h (R itself when R <= h).
float radius_tool_flat_width(float D, float R, float h);
