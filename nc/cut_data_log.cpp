// The cut-data log's records; see cut_data_log.h. Binary fields are laid down byte by
// byte in little-endian order, whatever the host's order, and floats by their IEEE bits.
#include "nc/cut_data_log.h"

#include <cstring>

namespace {

// Must stay equal to MOVE_NURBS in nc/current_move.h, which is not included here.
constexpr int NURBS_TYPE = 132;

// Letters of cut kinds 0 to 3 in the text line.
const char CUT_KIND_LETTERS[4] = {'A', 'V', 'U', 'D'};

// Like the other put functions, this returns the position after the bytes it wrote, so calls can
// be chained. None of them checks for space; the caller's buffer must be large enough.
unsigned char* put_u8(unsigned char* out, std::uint8_t v) {
    *out++ = v;
    return out;
}

unsigned char* put_u16(unsigned char* out, std::uint16_t v) {
    *out++ = static_cast<unsigned char>(v & 0xFF);
    *out++ = static_cast<unsigned char>(v >> 8);
    return out;
}

// The lowest byte goes first: 300 (0x12C) is stored as 2C 01 00 00.
unsigned char* put_u32(unsigned char* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    return out;
}

unsigned char* put_f32(unsigned char* out, float v) {
    std::uint32_t bits;
    // Copying the bytes takes over the bit pattern without converting the value: 1.0 becomes
    // 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    return put_u32(out, bits);
}

// Floats compare by their bits, so that a NaN or -0.0 counts as what the file holds.
bool same_float(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Resetting the whole state lets one log object serve several files. The first type of 92 differs
// from the move types 0 to 3 and 132, so the first record of such a move carries its type.
void start_cut_data_binary(CutDataBinaryLog& log, int tool, const double start[3]) {
    log = CutDataBinaryLog{};
    log.previous.tool = static_cast<std::int16_t>(tool);
    for (int a = 0; a < 3; ++a) log.previous.position[a] = static_cast<float>(start[a]);
}

void cut_data_binary_origin(CutDataBinaryLog& log, const double point[3]) {
    // Once the header is out, a reader has its own copy of the previous position. Changing it only
    // here would make later differences wrong, so the next record is made to spell out all three
    // axes instead.
    if (!log.header_pending) {
        log.position_forced = 1;
        return;
    }
    for (int a = 0; a < 3; ++a) log.previous.position[a] = static_cast<float>(point[a]);
}

// Compares the values as stored, so a movement too small to alter the float sets no bit. The mask
// may be 0, and the record is then just its two mask bytes.
unsigned cut_data_change_mask(const CutDataRecord& previous, const CutDataRecord& next,
                              int force_position) {
    unsigned mask = 0;
    if (next.tool != previous.tool) mask |= CUT_DATA_TOOL;
    if (next.line != previous.line) mask |= CUT_DATA_LINE;
    if (next.type != previous.type) mask |= CUT_DATA_TYPE;
    const unsigned axis_bits[3] = {CUT_DATA_X, CUT_DATA_Y, CUT_DATA_Z};
    for (int a = 0; a < 3; ++a) {
        if (force_position || !same_float(next.position[a], previous.position[a]))
            mask |= axis_bits[a];
    }
    if (next.feed != previous.feed) mask |= CUT_DATA_FEED;
    if (next.cut_kind != previous.cut_kind) mask |= CUT_DATA_CUT_KIND;
    if (!same_float(next.load, previous.load)) mask |= CUT_DATA_LOAD;
    if (next.output_feed != previous.output_feed) mask |= CUT_DATA_OUTPUT_FEED;
    return mask;
}

// The fields must follow in the order of their mask bits, since the mask is all a reader has to
// tell them apart. If only X and the load change, the mask is 0x0108, written as 08 01, and the
// record takes 2 + 4 + 4 = 10 bytes. With every field present it takes 34, the value of
// CUT_DATA_MAX_RECORD_BYTES.
std::size_t encode_cut_data_record(const CutDataRecord& previous, const CutDataRecord& next,
                                   int force_position, unsigned char* out) {
    const unsigned mask = cut_data_change_mask(previous, next, force_position);
    unsigned char* p = out;
    p = put_u8(p, static_cast<std::uint8_t>(mask & 0xFF));
    p = put_u8(p, static_cast<std::uint8_t>(mask >> 8));
    if (mask & CUT_DATA_TOOL) p = put_u16(p, static_cast<std::uint16_t>(next.tool));
    if (mask & CUT_DATA_LINE) p = put_u32(p, static_cast<std::uint32_t>(next.line));
    if (mask & CUT_DATA_TYPE) p = put_u8(p, next.type);
    if (mask & CUT_DATA_X) p = put_f32(p, next.position[0]);
    if (mask & CUT_DATA_Y) p = put_f32(p, next.position[1]);
    if (mask & CUT_DATA_Z) p = put_f32(p, next.position[2]);
    if (mask & CUT_DATA_FEED) p = put_u32(p, static_cast<std::uint32_t>(next.feed));
    // The cast keeps the bit pattern of a negative value, so cut kind -1 is stored as FF.
    if (mask & CUT_DATA_CUT_KIND) p = put_u8(p, static_cast<std::uint8_t>(next.cut_kind));
    if (mask & CUT_DATA_LOAD) p = put_f32(p, next.load);
    if (mask & CUT_DATA_OUTPUT_FEED) p = put_u32(p, static_cast<std::uint32_t>(next.output_feed));
    return static_cast<std::size_t>(p - out);
}

std::size_t write_cut_data_binary(std::FILE* stream, CutDataBinaryLog& log,
                                  const CutDataRecord& next) {
    // The header is taken from the previous record's position, so it has to be written before next
    // replaces that record. Its 12 bytes are not part of the returned size.
    if (log.header_pending) {
        unsigned char header[CUT_DATA_HEADER_BYTES];
        unsigned char* p = header;
        for (float v : log.previous.position) p = put_f32(p, v);
        if (stream) std::fwrite(header, 1, sizeof header, stream);
        log.header_pending = 0;
    }
    unsigned char record[CUT_DATA_MAX_RECORD_BYTES];
    const std::size_t size =
        encode_cut_data_record(log.previous, next, log.position_forced, record);
    if (stream) std::fwrite(record, 1, size, stream);
    // Only after encoding may next become the reference for the following record; the forced
    // position is used up by this one record.
    log.previous = next;
    log.position_forced = 0;
    return size;
}

std::string format_cut_data_line(int line, int stamp, int type, const double position[3], int feed,
                                 int cut_kind, double load, int output_feed) {
    char buffer[512];
    if (type == NURBS_TYPE) {
        std::snprintf(buffer, sizeof buffer, "N%d(%04d)NURBSX%fY%fZ%f", line, stamp, position[0],
                      position[1], position[2]);
    } else {
        std::snprintf(buffer, sizeof buffer, "N%d(%04d)G%02dX%fY%fZ%f", line, stamp, type,
                      position[0], position[1], position[2]);
    }
    std::string text = buffer;
    // Any kind outside 0 to 3 ends the line here, which also keeps the index into CUT_KIND_LETTERS
    // within its four entries.
    if (cut_kind < 0 || cut_kind > 3) return text + "(N)\n";
    std::snprintf(buffer, sizeof buffer, "F%d(%c%fF%d)\n", feed, CUT_KIND_LETTERS[cut_kind], load,
                  output_feed);
    return text + buffer;
}

// The factor applies to X alone: with a factor of 2, the point (10, 5, 0) is written as
// X20.000000Y5.000000Z0.000000.
std::string format_cut_data_origin(const double point[3], int x_factor) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "G92X%fY%fZ%f\n", point[0] * x_factor, point[1], point[2]);
    return buffer;
}
