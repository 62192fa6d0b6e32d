// Loading the reference shapes onto the lattice, merging, marking and measuring against
// them. Workpiece files are read through the DMF stream, which unpacks a compressed file
// in memory, so no temporary file is ever written.
#include "workpiece/reference_models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/height_grid.h"
#include "workpiece/stl_import.h"
#include "workpiece/work_progress.h"
#include "workpiece/workpiece_offset.h"

// Message of the last load. load_reference_model empties it first, so a file of another kind
// leaves no text behind.
ReferenceMessage reference_message;

namespace {

// Clears bits 1 to 3 and bit 6; it is the exact complement of PEN_AND_BIT6. KEEP_WITHOUT_PEN
// clears bits 1 to 3 but lets bit 6 stand.
constexpr CellAttribute KEEP_WITHOUT_PEN_AND_BIT6 = 0xB1;
constexpr CellAttribute KEEP_WITHOUT_PEN = 0xF1;
constexpr CellAttribute PEN_AND_BIT6 = 0x4E;
constexpr double DZ_EPSILON = 0.000001;

void record(const char* text, const char* caption) {
    reference_message.text = text;
    reference_message.caption = caption;
}

// Only the characters of s are converted to upper case, so the suffix must be given in capitals:
// "part.dmf" matches "DMF", but no name would match "dmf".
bool ends_with_nocase(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i])
            return false;
    return true;
}

// Row-major index, widened before the multiplication so that a large grid does not overflow int.
std::size_t node(int i, int j, int nx) {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i);
}

// Reads straight into target when the file lies on the grid's own lattice; otherwise reads into a
// temporary array and resamples. Target must hold the grid's cells and stays the caller's, who
// releases it on failure.
int load_dmf_reference(const std::string& path, float* target) {
    const HeightGrid& g = height_grid;
    if (open_dmf_file(path) != DMF_READ_OK) {
        reference_message = {dmf_stream.message.text, dmf_stream.message.caption};
        return REFERENCE_LOAD_FAILED;
    }
    double origin[3];
    int nx = 0, ny = 0;
    if (read_dmf_header(origin, nx, ny) != DMF_READ_OK) {
        reference_message = {dmf_stream.message.text, dmf_stream.message.caption};
        close_dmf_file();
        return REFERENCE_LOAD_FAILED;
    }
    double pitch = 0.0;
    // The origin may differ by a tolerance, but the counts and the pitch must match exactly: a
    // small pitch error would add up across the grid.
    const bool same = std::fabs(origin[0] - g.x0) <= DMF_ORIGIN_TOLERANCE &&
                      std::fabs(origin[1] - g.y0) <= DMF_ORIGIN_TOLERANCE && nx == g.nx &&
                      ny == g.ny && dmf_stream.header.pitch == g.pitch;
    int result = REFERENCE_LOAD_OK;
    if (same) {
        if (!read_dmf_heights(nx, ny, pitch, target)) result = REFERENCE_LOAD_FAILED;
    } else {
        std::vector<float> source;
        try {
            // A file's node count can ask for more memory than there is, so a failed allocation
            // becomes a message and the stream is closed before returning.
            source.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
        } catch (const std::exception&) {
            record("Memory over!", "Calculation for Basic Model");
            close_dmf_file();
            return REFERENCE_LOAD_FAILED;
        }
        if (!read_dmf_heights(nx, ny, pitch, source.data())) {
            result = REFERENCE_LOAD_FAILED;
        } else {
            // The total equals the target nodes, since resampling reports one full target row at a
            // time.
            work_progress::open(static_cast<std::uint64_t>(g.cells), "Z値設定", "Set Z-Value");
            resample_height_grid(nx, ny, origin[0], origin[1], pitch, source.data(), g.nx, g.ny,
                                 g.x0, g.y0, g.pitch, target);
            work_progress::close();
        }
    }
    close_dmf_file();
    // Reached after the header was accepted, so a failure here means the heights could not be
    // read; the earlier failures returned with their own message.
    if (result != REFERENCE_LOAD_OK) record("Broken Data?", "Warning");
    return result;
}

// The base height handed to the conversion depends on the target: NO_SURFACE for the basic model,
// the grid's bottom for the merge model. The model type is set only after a successful conversion.
int load_stl_reference(const std::string& path, float* target) {
    const int kind = detect_stl_kind(path);
    if (kind == STL_KIND_UNKNOWN) {
        record("Data Destroyed!", "Data error");
        return REFERENCE_LOAD_FAILED;
    }
    const bool basic = reference_models.load_target == 0;
    const float base = basic ? NO_SURFACE : static_cast<float>(height_grid.bottom_z);
    work_progress::open(0, basic ? "基準Z値算出" : "マージZ値算出",
                        basic ? "Calculating Basic Z-Value" : "Calculating Merge Z-Value");
    const int result = stl_to_height_map(kind, path, target, base);
    work_progress::close();
    if (result != STL_READ_OK) {
        record("Data Destroyed!", "Data error");
        return REFERENCE_LOAD_FAILED;
    }
    reference_models.model_type = kind;
    return REFERENCE_LOAD_OK;
}

// The plane through the three corners of the source cell half that holds (u, v).
float cell_height(const float* s, int nx, int t, int k, double u, double v, double pitch) {
    // Here u runs along the rows (Y) and v along the columns (X), both 0 to pitch. The cell is
    // split along the diagonal from (k + 1, t) to (k, t + 1). With pitch 1, z00 = 0, z10 = 1, z01
    // = 2, u = 0.5 and v = 0.25 the result is 0.25 + 1.0 = 1.25.
    const float z00 = s[node(k, t, nx)], z10 = s[node(k + 1, t, nx)];
    const float z01 = s[node(k, t + 1, nx)], z11 = s[node(k + 1, t + 1, nx)];
    if (u + v <= pitch) {
        if (z00 == z10 && z00 == z01) return z00;
        return static_cast<float>(z00 + (v * (z10 - z00) + u * (z01 - z00)) / pitch);
    }
    if (z11 == z01 && z11 == z10) return z11;
    // The far half is measured back from z11, hence the negative offsets: z11 = 3, z01 = 2, z10 =
    // 1, u = 0.75, v = 0.5 at pitch 1 give 3 - 0.5 - 0.5 = 2. On the diagonal both formulas agree,
    // so the surface has no step there.
    return static_cast<float>(z11 +
                              ((v - pitch) * (z11 - z01) + (u - pitch) * (z11 - z10)) / pitch);
}

// Marks node l from source node c when their 3-D distance is within the radius.
struct Spread {
    int position;
    double radius;
};

void spread_from(int i, int k, const Spread& s, const float* heights, CellAttribute* attributes) {
    const HeightGrid& g = height_grid;
    // Half width of the window in nodes: radius 0.25 at pitch 0.1 gives 2. Below one pitch the
    // window is still 1, but the distance test then leaves just the source node itself.
    const int w = std::max(1, static_cast<int>(std::trunc(s.radius / g.pitch)));
    const double r2 = s.radius * s.radius;
    const double p2 = g.pitch * g.pitch;
    const float hc = heights[node(i, k, g.nx)];
    for (int m = std::max(0, k - w); m <= std::min(g.ny_1, k + w); ++m) {
        for (int l = std::max(0, i - w); l <= std::min(g.nx_1, i + w); ++l) {
            // The height difference counts too, so a mark does not climb a steep wall. On level
            // ground with the values above, the node 2 across and 1 up (0.05 against 0.0625) is
            // marked, the one 2 and 2 away (0.08) is not.
            const double dh = heights[node(l, m, g.nx)] - hc;
            const double d2 = ((l - i) * (l - i) + (m - k) * (m - k)) * p2 + dh * dh;
            if (d2 > r2) continue;
            CellAttribute& a = attributes[node(l, m, g.nx)];
            if (s.position == MARK_POSITION_PAINT)
                a |= CELL_PAINT_MARK;
            else
                a = static_cast<CellAttribute>((a & KEEP_WITHOUT_PEN) |
                                               mark_colour_byte(s.position));
        }
    }
}

template <class IsSource>
void spread_marks(int position, double radius, IsSource is_source) {
    HeightGrid& g = height_grid;
    if (g.attributes == nullptr || g.pitch <= 0.0) return;
    // Sources are looked up in this copy while marks go to the live bytes. Without it a node
    // marked a moment ago would become a source itself and the mark would run on across the grid.
    const std::vector<CellAttribute> snapshot(g.attributes, g.attributes + g.cells);
    const Spread s{position, radius};
    bool marked = false;
    for (int k = 0; k < g.ny; ++k)
        for (int i = 0; i < g.nx; ++i) {
            if (!is_source(node(i, k, g.nx), snapshot[node(i, k, g.nx)])) continue;
            spread_from(i, k, s, g.heights, g.attributes);
            marked = true;
        }
    // Without any source the colouring state stays as it was.
    if (marked) g.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
}

// The measurement on a reference array of the grid's lattice.
int measure_on(const float* reference, int i, int j, ReferenceMeasure& out) {
    const HeightGrid& g = height_grid;
    if (i < 0 || j < 0 || i >= g.nx || j >= g.ny) return MEASURE_OUTSIDE;
    const float b = reference[node(i, j, g.nx)];
    if (b <= NO_SURFACE) return MEASURE_NO_SURFACE;
    const double p = g.pitch;
    out = ReferenceMeasure{};
    // Points are relative to the grid origin, not shifted by x0 and y0.
    out.work_point[0] = out.reference_point[0] = i * p;
    out.work_point[1] = out.reference_point[1] = j * p;
    out.work_point[2] = out.reference_point[2] = b;
    const double h = g.heights[node(i, j, g.nx)];
    // Positive where the workpiece stands above the reference, negative where it is cut below it.
    out.dz = h - b;
    // On an uncut model the plain vertical difference is the answer and no search is made.
    if (g.state == MODEL_STATE_UNCUT) {
        out.distance = out.dz;
        return MEASURE_DONE;
    }
    const double a = std::fabs(out.dz);
    // Within one pitch a neighbouring node could not come nearer than the vertical difference,
    // because it is already a pitch away in plan.
    if (a <= p) {
        if (a < DZ_EPSILON) out.dz = 0.0;
        out.distance = out.dz;
        return MEASURE_DONE;
    }
    double best = a;
    // Nodes further off than a in plan cannot beat the vertical distance the search starts with. A
    // difference of 0.35 at pitch 0.1 gives e = 4, at most 9 x 9 nodes, clipped at the border.
    const int e = static_cast<int>(std::ceil(a / p));
    for (int jj = std::max(0, j - e); jj <= std::min(g.ny_1, j + e); ++jj) {
        for (int ii = std::max(0, i - e); ii <= std::min(g.nx_1, i + e); ++ii) {
            const float ref = reference[node(ii, jj, g.nx)];
            if (ref <= NO_SURFACE) continue;  // no surface to come near there
            const double plan2 = ((ii - i) * (ii - i) + (jj - j) * (jj - j)) * p * p;
            // Where the reference at the other node lies across height h, its surface passes h on
            // the way there, so only the plan distance counts. With h = 5, reference 2 here and 7
            // at the next node at pitch 0.1, the result is 0.1 from that wall instead of 3 from
            // the floor, and the point found is set at height h.
            const bool same_side = out.dz >= 0.0 ? ref <= h : ref > h;
            const double d =
                same_side ? std::sqrt((h - ref) * (h - ref) + plan2) : std::sqrt(plan2);
            // On a tie the earlier find stays, beginning with the point straight above or below.
            if (d >= best) continue;
            best = d;
            out.reference_point[0] = ii * p;
            out.reference_point[1] = jj * p;
            out.reference_point[2] = same_side ? ref : h;
        }
    }
    // The search works with lengths; the sign of dz is put back here.
    out.distance = out.dz < 0.0 ? -best : best;
    return MEASURE_DONE;
}

}  // namespace

// A position outside the table, negative ones included, gives the paint mark instead of a pen
// colour.
CellAttribute mark_colour_byte(int position) {
    return position >= 0 && position < COLOUR_POSITION_COUNT ? COLOUR_POSITION_TABLE[position]
                                                             : CELL_PAINT_MARK;
}

int mark_compare_value(int position) {
    // Position 8 is compared as 32, which is bit 6 of the attribute byte after the shift by one in
    // unmark_cell; other positions compare as themselves.
    return position == 8 ? position + 24 : position;
}

// Fills target at its own nodes from the source surface. Nodes outside the source rectangle keep
// NO_SURFACE, and a source without at least one full cell leaves the whole target that way.
void resample_height_grid(int source_nx, int source_ny, double source_x0, double source_y0,
                          double source_pitch, const float* source, int target_nx, int target_ny,
                          double target_x0, double target_y0, double target_pitch, float* target) {
    std::fill(target, target + static_cast<std::size_t>(target_nx) * target_ny, NO_SURFACE);
    if (source_nx < 2 || source_ny < 2 || source_pitch <= 0.0) return;
    const double source_x1 = source_x0 + (source_nx - 1) * source_pitch;
    const double source_y1 = source_y0 + (source_ny - 1) * source_pitch;
    for (int row = 0; row < target_ny; ++row) {
        const double y = target_y0 + row * target_pitch;
        // Counted before the range test, so rows outside the source still bring the progress to
        // its total.
        work_progress::advance(static_cast<std::uint64_t>(target_nx));
        if (y < source_y0 || y > source_y1) continue;
        // A point on the far edge belongs to the last cell: with 11 rows at pitch 1, y = 10 gives
        // row 10, which has no row after it, so row 9 with u = 1 is used. Columns are treated
        // alike.
        const int t = std::min(static_cast<int>((y - source_y0) / source_pitch), source_ny - 2);
        const double u = y - (source_y0 + t * source_pitch);
        for (int column = 0; column < target_nx; ++column) {
            const double x = target_x0 + column * target_pitch;
            if (x < source_x0 || x > source_x1) continue;
            const int k = std::min(static_cast<int>((x - source_x0) / source_pitch), source_nx - 2);
            const double v = x - (source_x0 + k * source_pitch);
            target[node(column, row, target_nx)] =
                cell_height(source, source_nx, t, k, u, v, source_pitch);
        }
        work_progress::refresh();
    }
}

// Allocates the array chosen by load_target and returns null, with a message recorded, when memory
// runs out. The array belongs to reference_models, so callers must not delete it.
float* reference_load_target() {
    ReferenceModels& r = reference_models;
    if (r.load_target == 0) {
        if (alloc_basic_model_grid()) return r.basic_grid;
        record("Memory over!", "Basic Model");
        return nullptr;
    }
    // The old merge model is given up before the new one is allocated, so both need not fit in
    // memory together.
    free_merge_model_grid();
    r.merge_grid = new (std::nothrow) float[static_cast<std::size_t>(height_grid.cells)];
    if (r.merge_grid == nullptr) record("Memory over!", "Merge Model");
    return r.merge_grid;
}

// Relies on load_target being unchanged since reference_load_target; otherwise it would free the
// other model.
void release_reference_target() {
    if (reference_models.load_target == 0)
        free_basic_model_grid();
    else
        free_merge_model_grid();
}

void free_merge_model_grid() {
    delete[] reference_models.merge_grid;
    // Cleared so that a second call does nothing and merge_model_into_workpiece sees that there is
    // no model.
    reference_models.merge_grid = nullptr;
}

int load_reference_model(const std::string& path) {
    reference_message = ReferenceMessage{};
    const bool dmf = ends_with_nocase(path, "DMF") || ends_with_nocase(path, ".DMFZ");
    const bool stl = ends_with_nocase(path, "STL");
    // Returns before anything is freed, so a file of another kind leaves the loaded reference in
    // place.
    if (!dmf && !stl) return REFERENCE_LOAD_OTHER_KIND;
    if (height_grid.cells <= 0 || height_grid.heights == nullptr) {
        record("Memory over!", "Basic Model");
        return REFERENCE_LOAD_FAILED;
    }
    float* target = reference_load_target();
    if (target == nullptr) return REFERENCE_LOAD_FAILED;
    // Reset ahead of the load, so a failed one does not keep the type of the former model.
    reference_models.model_type = REFERENCE_TYPE_NONE;
    const int result = dmf ? load_dmf_reference(path, target) : load_stl_reference(path, target);
    if (result != REFERENCE_LOAD_OK) {
        // The target may be half written. It is dropped altogether, so after a failure neither the
        // former nor the new model remains.
        release_reference_target();
        return REFERENCE_LOAD_FAILED;
    }
    if (dmf) reference_models.model_type = REFERENCE_TYPE_DMF;
    return REFERENCE_LOAD_OK;
}

// Mode 1 and above raises the workpiece to the model where that is higher; lower modes cut it down
// to the model, but not to heights under the grid bottom. For height 10, a model at 12 acts only
// in the first case, a model at 8 only in the second. Returns 0 when there is no merge model or no
// grid.
int merge_model_into_workpiece(int mode) {
    HeightGrid& g = height_grid;
    const float* m = reference_models.merge_grid;
    if (m == nullptr || g.heights == nullptr) return 0;
    const float bottom = static_cast<float>(g.bottom_z);
    for (int k = 0; k < g.cells; ++k) {
        if (m[k] <= NO_SURFACE) continue;
        const bool take = mode >= 1 ? g.heights[k] < m[k] : (m[k] < g.heights[k] && m[k] >= bottom);
        if (!take) continue;
        g.heights[k] = m[k];
        // The surface now comes from the model, so the colours, marks and line tag of the former
        // cut no longer apply.
        g.attributes[k] = 0;
        if (g.line_tags != nullptr) g.line_tags[k] = 0;
        g.state = MODEL_STATE_CUT;
        if (mode >= 1 && m[k] > g.top_z) g.top_z = m[k];
    }
    // Raising can follow the top node by node, but after lowering the highest node may be gone, so
    // the whole grid is searched again.
    if (mode < 1) g.top_z = *std::max_element(g.heights, g.heights + g.cells);
    block_box.max_corner.z = g.top_z;
    return 1;
}

void mark_cell(CellAttribute& byte, const MarkColour& colour) {
    // The old pen bits and bit 6 are cleared first; ORing a new colour onto them would mix two
    // colours.
    if (colour.colour_painting)
        byte = static_cast<CellAttribute>((byte & KEEP_WITHOUT_PEN_AND_BIT6) |
                                          mark_colour_byte(colour.position));
    else
        byte |= CELL_PAINT_MARK;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    // Besides recording the change, this state makes measure_on search for the nearest point
    // instead of returning the vertical difference.
    height_grid.state = MODEL_STATE_CUT;
}

// Takes back one colour and leaves cells of other pens alone. Without colour painting just the
// paint mark is removed.
void unmark_cell(CellAttribute& byte, const MarkColour& colour) {
    if (!colour.colour_painting) {
        byte &= static_cast<CellAttribute>(~CELL_PAINT_MARK);
        return;
    }
    // Bits 1 to 3 shift down to 0 to 7 and bit 6 to 32: a byte of 0x06 compares as 3, a byte of
    // 0x40 as 32, which is position 8.
    if (((byte & PEN_AND_BIT6) >> 1) == mark_compare_value(colour.position))
        byte &= KEEP_WITHOUT_PEN_AND_BIT6;
}

// The sources are the nodes that already carry the given mark or pen, so the colour grows outward
// by radius from where it is.
void spread_marks_from_attributes(int position, double radius) {
    const int compare = mark_compare_value(position);
    spread_marks(position, radius, [position, compare](std::size_t, CellAttribute a) {
        return position == MARK_POSITION_PAINT ? (a & CELL_PAINT_MARK) != 0
                                               : cell_pen(a) == compare;
    });
}

// Takes the sources from seeds instead of the attribute bytes. The array needs one entry per grid
// cell in row order, as paint_difference_to_reference fills it.
void spread_marks_from_seeds(int position, double radius, const int* seeds) {
    spread_marks(position, radius, [seeds](std::size_t k, CellAttribute) { return seeds[k] != 0; });
}

// Marks the cells that deviate by more than the margin, above the reference for area >= 0 and
// below it otherwise. The caller provides seeds with one entry per cell; when 0 is returned for a
// missing or unfitting basic model, seeds is left unwritten.
int paint_difference_to_reference(const DifferenceOptions& o, int* seeds) {
    HeightGrid& g = height_grid;
    const float* basic = reference_models.basic_grid;
    if (basic == nullptr || reference_models.basic_grid_count != g.cells) return 0;
    std::fill(seeds, seeds + g.cells, 0);
    std::vector<float> shifted;
    // Along the surface normal the margin is worked into a shifted copy once, and the loop then
    // compares without a margin. The basic model itself stays unchanged.
    if (o.direction_normal) {
        shifted.assign(basic, basic + g.cells);
        offset_height_array(shifted.data(), static_cast<float>(o.area >= 0 ? o.margin : -o.margin));
    }
    for (int k = 0; k < g.cells; ++k) {
        const double h = g.heights[k];
        bool deviates;
        if (o.direction_normal) {
            // Cells without a reference surface are passed over, so even recolour does not take
            // their marks away.
            if (shifted[k] <= NO_SURFACE) continue;
            deviates = o.area >= 0 ? shifted[k] < h : shifted[k] > h;
        } else {
            if (basic[k] <= NO_SURFACE) continue;
            // Strictly more than the margin: with reference 5.0 and margin 0.1, a height of 5.2 is
            // marked and 5.05 is not.
            deviates = o.area >= 0 ? basic[k] < h - o.margin : basic[k] > h + o.margin;
        }
        if (deviates) {
            mark_cell(g.attributes[k], o.colour);
            seeds[k] = 1;
        } else if (o.recolour) {
            unmark_cell(g.attributes[k], o.colour);
        }
    }
    return 1;
}

int measure_against_reference(int i, int j, ReferenceMeasure& out) {
    const HeightGrid& g = height_grid;
    if (i < 0 || j < 0 || i >= g.nx || j >= g.ny) return MEASURE_OUTSIDE;
    // The reference is indexed like the grid, so one taken for another cell count is treated as
    // having no surface.
    if (reference_models.basic_grid == nullptr || reference_models.basic_grid_count != g.cells)
        return MEASURE_NO_SURFACE;
    return measure_on(reference_models.basic_grid, i, j, out);
}

int measure_against_reference_dmf(int i, int j, const std::string& path, ReferenceMeasure& out) {
    // A loaded basic model takes precedence and path is then not read.
    if (reference_models.basic_grid != nullptr) return measure_against_reference(i, j, out);
    const HeightGrid& g = height_grid;
    if (i < 0 || j < 0 || i >= g.nx || j >= g.ny) return MEASURE_OUTSIDE;
    const int compatible = check_dmf_compatible(path);
    // The incompatibility code is handed to the caller unchanged, so the result is not limited to
    // the MEASURE_ values.
    if (compatible != DMF_COMPATIBLE) return compatible;
    double origin[3];
    int nx = 0, ny = 0;
    if (open_dmf_file(path) != DMF_READ_OK || read_dmf_header(origin, nx, ny) != DMF_READ_OK) {
        close_dmf_file();
        return MEASURE_OUTSIDE;
    }
    std::vector<float> reference;
    double pitch = 0.0;
    int read = 0;
    try {
        // Sized by the grid, not by the file's counts, which depends on the compatibility check
        // above having accepted the file.
        reference.resize(static_cast<std::size_t>(g.cells));
        read = read_dmf_heights(nx, ny, pitch, reference.data());
    } catch (const std::exception&) {
        read = 0;
    }
    // Closed before the result is looked at, so a failed allocation or read ends here as well.
    close_dmf_file();
    return read ? measure_on(reference.data(), i, j, out) : MEASURE_OUTSIDE;
}
