// Geometry of the cutter radius compensation in the working plane: the offset path of a
// move (lines and arcs, in start, running and end modes), the turn between two moves, and
// the crossings of two offset segments (line/line, line/arc, arc/arc). The compensation
// radius R is comp_radius: positive offsets to the left of the direction of travel.
#pragma once

struct MoveSnapshot;

// offset_move_geometry modes.
constexpr int OFFSET_MODE_START = 0;  // the compensation starts with this move
constexpr int OFFSET_MODE_RUN = 1;    // continuing
constexpr int OFFSET_MODE_END = 2;    // the compensation ends with this move

// Offset path of the CurrentMove (a line or an arc) into compensation_state.offset. Mode 2
// starts where the next snapshot's offset path ends. An arc fed on its concave side gets a
// reduced feed unless CONCAVE-ARC FEED is KEEP; under CHECK REVERSE ARC an offset radius
// below 0 at the least increment sets error_code 6. A line of no in-plane length keeps
// its points.
void offset_move_geometry(int mode);

// Compares the end direction of the previous snapshot with the start direction of the
// next one: compensation_state.turns_outward := 1 when the path turns away from the
// compensation side (an outer corner), else 0. Returns it.
int offset_turn_direction();

// One offset segment for the crossing routines: type (0/1 line, 2 clockwise, 3
// counter-clockwise), start and end point, arc centre, the arc's radius at the corner and
// its swept angle.
struct PathSegment {
    int type = 1;
    double start[3] = {};   // mm
    double end[3] = {};     // mm
    double centre[3] = {};  // mm, arcs
    double radius = 0.0;    // mm, arcs: the circle the crossing is looked for on
    double angle = 0.0;     // radians, arcs
};

// Crossing statuses.
constexpr int CROSSING_VALID = 0;
constexpr int CROSSING_OUTSIDE = -1;   // the crossing lies outside a segment
constexpr int CROSSING_PARALLEL = -2;  // parallel, degenerate or no crossing

struct SegmentCrossing {
    int found = 0;  // 1 when the carriers cross at all
    int status = CROSSING_PARALLEL;
    double point1[3] = {};  // mm, the crossing on the first segment
    double point2[3] = {};  // mm, the crossing on the second segment
    double t1 = 0.0;        // fraction along the first segment
    double t2 = 0.0;        // fraction along the second segment
};

// The crossing of two lines; t2 is taken along the larger component of the second line.
SegmentCrossing intersect_line_line(const PathSegment& p, const PathSegment& n, int i0, int i1);

// The crossing of a line (first) and an arc (second); of two points the first along the
// line that lies on both segments.
SegmentCrossing intersect_line_arc(const PathSegment& line, const PathSegment& arc, int i0, int i1);

// The crossing of two arcs' circles that lies on both arcs.
SegmentCrossing intersect_arc_arc(const PathSegment& p, const PathSegment& n, int i0, int i1);

// Chooses the routine by the two types (line or arc, in either order). The normal-axis
// coordinate of each point is interpolated along its own segment by its fraction.
SegmentCrossing intersect_path_segments(const PathSegment& p, const PathSegment& n, int i0, int i1);

// Fraction along arc a (from its start in its direction, over its angle) of point q.
double arc_fraction(const PathSegment& a, const double q[3], int i0, int i1);
