// The cut-data log of an optimising run: one entry per stamp with its position, load and
// chosen feed, as text lines or as compact little-endian binary records. A binary file is
// a 12-byte header (float32 X, Y, Z of the start point) and then records that hold a
// 2-byte change mask and only the fields that differ from the previous record, so a
// reader that starts from the header and the first previous record below can rebuild
// every record. The encoder's previous record changes its position only before the
// header is written; after it, a new origin (G92) makes the next record carry X, Y and Z.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Change-mask bits: byte 0 bits 0-7, byte 1 bits 8-9.
constexpr unsigned CUT_DATA_TOOL = 1u << 0;
constexpr unsigned CUT_DATA_LINE = 1u << 1;
constexpr unsigned CUT_DATA_TYPE = 1u << 2;
constexpr unsigned CUT_DATA_X = 1u << 3;
constexpr unsigned CUT_DATA_Y = 1u << 4;
constexpr unsigned CUT_DATA_Z = 1u << 5;
constexpr unsigned CUT_DATA_FEED = 1u << 6;
constexpr unsigned CUT_DATA_CUT_KIND = 1u << 7;
constexpr unsigned CUT_DATA_LOAD = 1u << 8;
constexpr unsigned CUT_DATA_OUTPUT_FEED = 1u << 9;

constexpr std::uint8_t CUT_DATA_FIRST_TYPE = 92;  // move type of the first previous record
constexpr std::size_t CUT_DATA_HEADER_BYTES = 12;
constexpr std::size_t CUT_DATA_MAX_RECORD_BYTES = 2 + 2 + 4 + 1 + 12 + 4 + 1 + 4 + 4;

// One binary record, in the types the file stores.
struct CutDataRecord {
    std::int16_t tool = 0;                    // magazine slot
    std::int32_t line = 0;                    // NC line of the move
    std::uint8_t type = CUT_DATA_FIRST_TYPE;  // move type 0-3, 132 NURBS
    float position[3] = {};                   // mm, program position X, Y, Z
    std::int32_t feed = 0;                    // mm/min, programmed feed, truncated
    std::int8_t cut_kind = -1;     // -1 none, 0 general, 1 vertical, 2 up-cut, 3 down-cut
    float load = 0.0f;             // mm² (load area) or the torque-weighted load
    std::int32_t output_feed = 0;  // mm/min, feed written to the optimised program
};

// The binary encoder's state.
struct CutDataBinaryLog {
    CutDataRecord previous;   // the last record written (or the first previous record)
    int header_pending = 1;   // 1 until the header is written before the first record
    int position_forced = 0;  // 1 when the next record must carry X, Y and Z
};

// The first previous record: tool, line 0, type 92, the start point, feed 0, cut kind -1,
// load 0, output feed 0; the header is still to be written.
void start_cut_data_binary(CutDataBinaryLog& log, int tool, const double start[3]);

// A G92 point: before the header it becomes the start point; after it the next record
// carries X, Y and Z.
void cut_data_binary_origin(CutDataBinaryLog& log, const double point[3]);

// The change mask of next against previous (every bit of a field whose stored value
// differs); force_position adds X, Y and Z.
unsigned cut_data_change_mask(const CutDataRecord& previous, const CutDataRecord& next,
                              int force_position);

// Encodes next as mask and changed fields into out (at least CUT_DATA_MAX_RECORD_BYTES
// bytes). Returns the bytes used.
std::size_t encode_cut_data_record(const CutDataRecord& previous, const CutDataRecord& next,
                                   int force_position, unsigned char* out);

// Writes the header when it is pending, then next's record, and keeps next as the previous
// record. A null stream writes nothing but still keeps the state. Returns the record bytes.
std::size_t write_cut_data_binary(std::FILE* stream, CutDataBinaryLog& log,
                                  const CutDataRecord& next);

// The text line of one stamp: "N%d(%04d)G%02dX%fY%fZ%f" ("NURBS" in place of the G word for
// type 132), then "F%d(A%fF%d)\n" with A, V, U, D for cut kinds 0 to 3, or "(N)\n" when the
// stamp removed nothing (cut kind -1).
std::string format_cut_data_line(int line, int stamp, int type, const double position[3], int feed,
                                 int cut_kind, double load, int output_feed);

// "G92X%fY%fZ%f\n" with X multiplied by x_factor.
std::string format_cut_data_origin(const double point[3], int x_factor);
