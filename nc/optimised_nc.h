// The optimised NC program and the cut-data log of an optimising run (command 32831).
// Every stamp of the run goes through opt_nc_on_move; stamps are gathered into pending
// blocks and written as feed blocks whose feed follows the cutting load (the current
// tool's feed tables), or, for air (and, on request, cutting) stamps, as escape moves
// that lift over the material by rapid, traverse, and come down again. Positions are
// program coordinates in mm, written as whole least increments of the controller's UNIT;
// the written state (motion, plane, feed, X/Y/Z counts) makes every word modal. Escape
// heights are taken in machine coordinates and written back as program heights, so the
// work offset never puts a rapid move into the material.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "nc/cut_data_log.h"
#include "workpiece/tool_records.h"

struct OptimizeSettings;

// OptNcBlock.motion and OptNcWritten.motion values.
constexpr int OPT_MOTION_RAPID = 0;
constexpr int OPT_MOTION_LINEAR = 1;
constexpr int OPT_MOTION_CW = 2;
constexpr int OPT_MOTION_CCW = 3;

// Value of the unknown or absent state (no pending block, motion or feed not yet written).
constexpr int OPT_UNKNOWN = -1;

// mm above the block start at which a block that follows an escape starts its plunge.
constexpr double OPT_PLUNGE_CLEARANCE = 2.0;

// The block being gathered.
struct OptNcBlock {
    int motion = OPT_UNKNOWN;   // 0 G00, 1 G01 (also NURBS), 2 G02, 3 G03
    int regular = OPT_UNKNOWN;  // 1 regular feed block, 0 escape candidate, -1 none pending
    int kind = OPT_UNKNOWN;     // 1 the stamps cut material, 0 air
    double start[3] = {};       // mm, the last written position: where the block begins
    double end[3] = {};         // mm, the last stamp point of the block
    double centre[3] = {};      // mm, arc centre of the move that opened the block
    int plane = 17;             // plane code of the move (sign ignored when written)
    int line = 0;               // NC line of the stamp that opened the block
    long feed = 0;              // mm/min, output feed of the block
    int nurbs = 0;              // 1 when opened by a NURBS stamp
    long move_serial = 0;       // move of the stamp that opened the block
    int spans_moves = 0;        // 1 when stamps of a later move joined the block
};

// What the optimised program has written last.
struct OptNcWritten {
    int motion = OPT_UNKNOWN;
    int regular = OPT_UNKNOWN;
    int kind = OPT_UNKNOWN;
    int plane = 17;
    long feed = OPT_UNKNOWN;     // mm/min
    std::int64_t count[3] = {};  // least increments of X, Y, Z (X not doubled)
    int count_known[3] = {};     // 0 until the axis word was written (or set by G92): the
                                 // controller's position is then not yet known
    int line = 0;                // NC line of the last written block
};

struct OptNcOutput {
    std::FILE* nc_file = nullptr;        // the optimised NC program while OPT-NC is on
    std::FILE* cut_data_file = nullptr;  // the cut-data log while CUT-DATA is on
    std::string nc_path;                 // the paths opened by the last run ("" when none)
    std::string cut_data_path;
    int cut_data_binary = 0;  // 1 for CUT-DATA 3 and 4
    OptNcBlock pending;
    OptNcWritten last;
    double escape_width = 3.0;  // mm: ESCAPE-WIDTH, or 3 x PITCH(WORK) when that is 0
    // mm: the work offset of the frame the output is written in, that of the run's start
    // or of the last G92 point; the optimised program holds no frame changes of its own,
    // so positions taken in another frame (G52, G54..G59) are re-expressed in this one.
    double frame_offset[3] = {0.0, 0.0, 0.0};
    long output_feed = 0;     // mm/min, the feed chosen for the current stamp
    int stamp_cut = 0;        // 1 when the current stamp removed or touched material
    long move_serial = 0;     // moves seen by opt_nc_on_move (a stamp number 1 starts one)
    CutDataBinaryLog binary;  // encoder state of the binary log
    // Words waiting for the first address word of the line: a plane and a motion word
    // that are dropped again when the line ends without one.
    std::string prefix;
    int prefix_plane = OPT_UNKNOWN;
    int prefix_motion = OPT_UNKNOWN;
    int line_open = 0;  // 1 when the current output line holds a word
};

extern OptNcOutput opt_nc_output;

// Closes open files without writing anything more and returns the record to its start
// values (the paths too).
void reset_opt_nc_output();

// The written state of a fresh output: load 0, plane 17, feed, kind, motions and flags
// unknown, the counts those of the pending start but not yet known (so the first word of
// each axis is always written), the binary start point not yet written, the escape width.
// Files and the pending points are kept.
void reset_opt_nc_state();

// Names of the outputs: "OPTNC.NC" or, with OPT-NC NAME MODE AUTO, the NC program's name
// with its extension replaced by OPT-NC SUFFIX; "CUTDATA.TXT" / "CUTDATA.BIN" or the name
// with CUT-DATA SUFFIX(TXT) / (BIN). Without folder.
std::string default_opt_nc_name();
std::string default_cut_data_name();
// The same names for the name modes and cut-data kind of s (the optimisation dialog's
// working choices).
std::string default_opt_nc_name(const OptimizeSettings& s);
std::string default_cut_data_name(const OptimizeSettings& s);

// The run's start: opens the optimised program (OPT-NC on) and the cut-data log (CUT-DATA
// on) in their folders, each with the start line (the EOR character) when it is text; the
// pending points := the run's start position; the written state is reset. An output that
// cannot be created, or that would overwrite the NC program, stays closed.
void open_opt_nc_outputs();

// A G92 block: the pending block is written out, the written modal state becomes unknown,
// "G92X..Y..Z.." goes to the program, the cut-data log takes the point, and the block
// points and the written counts become the G92 point (the program position).
void write_opt_nc_header();

// One stamp (or an air move, stamp 1): cut 1 when it removed or touched material. Chooses
// the output feed, logs the cut data, and adds the stamp to the pending block or writes
// that block and opens a new one.
void opt_nc_on_move(int cut, int stamp);

// Writes the pending block as the final block before other words (final = 1) or because a
// stamp of another kind follows (final = 0). See the file's comment for escapes.
void flush_opt_nc_block(int final);

// Writes the pending block (final) and makes the written modal state and the pending block
// unknown, so the next block writes its motion, plane and feed again.
void finish_opt_nc_block();

// A block with a T word (t_word != 0), an M code (m_code >= 0) or an S word (s_word != 0):
// the pending block is finished and "T%02d", "M%02d", "S%d" and a line end are written.
// The sub-program codes M98, M99 and M198 are left out, because the optimised program
// already holds the sub-programs' moves in line; a block with nothing else writes nothing.
void write_opt_nc_words(int t_word, int m_code, int s_word);

// A tool change: "T%02d\n" into a text cut-data log.
void write_cut_data_tool_line(int tool);

// The run's end: the pending block (final), the closing EOR line of the program and of a
// text cut-data log, and both files closed. The paths stay for opening them afterwards.
void close_opt_nc_outputs();

// The outputs to open in the editor after the run: the optimised program with OPT-NC OPEN
// (2) and the cut-data log with CUT-DATA 2 or 4 (BINARY-OPEN), each only when the last
// run created it. Returns how many paths were put into paths.
int opt_nc_outputs_to_open(std::string paths[2]);

// The feed (mm/min, truncated) of the feed table of cut_kind (0 general, 1 vertical, 2
// up-cut, 3 down-cut; any other kind, or a table the tool lacks, uses the general table)
// for the load: feeds[0] for a table without breakpoints, else feeds[i] at the first
// breakpoint i whose load is below `load`, else the last feed. Without a general table
// the programmed feed.
long feed_for_cutting_load(const ToolFeedTable& feeds, int cut_kind, double load,
                           double programmed_feed);

// The feed written for the current stamp; regular 1 for a regular feed block, 0 for an
// escape candidate. Reads the current move, the pending block, the settings and the tool.
long select_output_feed(int regular);
