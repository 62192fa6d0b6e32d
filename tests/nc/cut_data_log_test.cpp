// The cut-data log: the text lines, the binary record layout, and whole logs of a stamp
// sequence written both ways, the binary one decoded field by field from the file.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nc/current_move.h"
#include "nc/cut_data_log.h"
#include "nc/optimised_nc.h"
#include "tests/nc/run_test_support.h"

namespace {

// Pins the log from three sides: single text lines, single encoded records, and whole files made
// by driving the optimiser with hand-set stamps. The fixture loads the global run state, feeds one
// fixed sequence of stamps through opt_nc_on_move and closes the outputs, after which the files
// are read back. The decoder rebuilds full records from the binary deltas, so those can be
// compared with the text log of the same sequence. Outputs must be opened after the start position
// and log mode are set, and closed before reading.
TEST(CutDataText, StampLinesByCutKindNurbsAndOrigin) {
    const double p[3] = {1.5, -2.25, 0.125};
    EXPECT_EQ(format_cut_data_line(12, 3, 1, p, 500, 0, 1.25, 800),
              "N12(0003)G01X1.500000Y-2.250000Z0.125000F500(A1.250000F800)\n");
    EXPECT_EQ(format_cut_data_line(7, 12, 2, p, 600, 1, 2.0, 300),
              "N7(0012)G02X1.500000Y-2.250000Z0.125000F600(V2.000000F300)\n");
    EXPECT_EQ(format_cut_data_line(7, 1, 3, p, 600, 2, 0.5, 300),
              "N7(0001)G03X1.500000Y-2.250000Z0.125000F600(U0.500000F300)\n");
    EXPECT_EQ(format_cut_data_line(7, 1, 0, p, 0, 3, 0.5, 300),
              "N7(0001)G00X1.500000Y-2.250000Z0.125000F0(D0.500000F300)\n");
    EXPECT_EQ(format_cut_data_line(9, 10000, 132, p, 600, 0, 1.0, 900),
              "N9(10000)NURBSX1.500000Y-2.250000Z0.125000F600(A1.000000F900)\n");
    EXPECT_EQ(format_cut_data_line(9, 1, 1, p, 600, -1, 4.0, 900),
              "N9(0001)G01X1.500000Y-2.250000Z0.125000(N)\n");
    EXPECT_EQ(format_cut_data_origin(p, 2), "G92X3.000000Y-2.250000Z0.125000\n");
}

// The top byte is widened before its shift because 0x80 or more moved left by 24 would not fit a
// signed int. The lower three bytes fit after promotion.
std::uint32_t u32_at(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Copies the bit pattern with memcpy, which avoids both alignment and aliasing trouble when the
// float sits at an odd offset, such as 9 in a full record.
float f32_at(const unsigned char* p) {
    const std::uint32_t bits = u32_at(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A record is a two-byte mask followed by the changed fields, so a lone X costs 2 + 4 = 6 bytes
// and an unchanged record just the 2 mask bytes. The force flag writes the three coordinates even
// when equal: 2 + 3 * 4 = 14.
TEST(CutDataBinary, RecordHoldsTheMaskAndOnlyTheChangedFieldsLittleEndian) {
    CutDataRecord previous;
    previous.position[0] = 1.0f;
    CutDataRecord x_only = previous;
    x_only.position[0] = 2.5f;
    unsigned char out[CUT_DATA_MAX_RECORD_BYTES];
    ASSERT_EQ(encode_cut_data_record(previous, x_only, 0, out), 6u);
    EXPECT_EQ(out[0], CUT_DATA_X);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(f32_at(out + 2), 2.5f);
    EXPECT_EQ(encode_cut_data_record(previous, previous, 0, out), 2u);
    EXPECT_EQ(encode_cut_data_record(previous, previous, 1, out), 14u);  // forced X, Y, Z

    CutDataRecord all;
    all.tool = 0x0102;
    all.line = 0x0A0B0C0D;
    all.type = 132;
    all.position[0] = -1.0f;
    all.position[1] = 2.0f;
    all.position[2] = 3.0f;
    all.feed = 1200;
    all.cut_kind = 3;
    all.load = 0.75f;
    all.output_feed = -7;
    ASSERT_EQ(encode_cut_data_record(previous, all, 0, out), CUT_DATA_MAX_RECORD_BYTES);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0x03);
    const unsigned char tool_and_line[6] = {0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A};
    EXPECT_EQ(std::memcmp(out + 2, tool_and_line, 6), 0);
    EXPECT_EQ(out[8], 132);
    EXPECT_EQ(f32_at(out + 9), -1.0f);
    EXPECT_EQ(f32_at(out + 17), 3.0f);
    EXPECT_EQ(u32_at(out + 21), 1200u);
    EXPECT_EQ(out[25], 3);
    EXPECT_EQ(f32_at(out + 26), 0.75f);
    // The output feed is signed: -7 is stored as its two's complement pattern.
    EXPECT_EQ(u32_at(out + 30), 0xFFFFFFF9u);
}

// A reader of the binary file as laid out: the header, then mask and changed fields.
struct DecodedLog {
    float start[3] = {};
    // Complete records, with the fields absent from the file filled in from the record before.
    std::vector<CutDataRecord> records;
};

// Keeps one running record and overwrites only the fields named by each mask. The header holds
// just three floats, so the caller has to supply the tool in force at the start; a tool field
// appears only once it changes.
DecodedLog decode_cut_data(const std::string& bytes, int first_tool) {
    DecodedLog log;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* end = p + bytes.size();
    EXPECT_GE(bytes.size(), CUT_DATA_HEADER_BYTES);
    // EXPECT_GE does not stop the function, and an ASSERT cannot be used where a value is
    // returned, so a short file leaves here explicitly.
    if (bytes.size() < CUT_DATA_HEADER_BYTES) return log;
    CutDataRecord r;
    r.tool = static_cast<std::int16_t>(first_tool);
    // The header point also seeds the running position, because a first record may omit
    // coordinates that equal it.
    for (int a = 0; a < 3; ++a, p += 4) log.start[a] = r.position[a] = f32_at(p);
    while (p + 2 <= end) {
        const unsigned mask = p[0] | (p[1] << 8);
        p += 2;
        // The mask tells which fields are present but not where they are, so these reads must stay
        // in the order the encoder writes them.
        if (mask & CUT_DATA_TOOL) r.tool = static_cast<std::int16_t>(p[0] | (p[1] << 8)), p += 2;
        if (mask & CUT_DATA_LINE) r.line = static_cast<std::int32_t>(u32_at(p)), p += 4;
        if (mask & CUT_DATA_TYPE) r.type = *p++;
        if (mask & CUT_DATA_X) r.position[0] = f32_at(p), p += 4;
        if (mask & CUT_DATA_Y) r.position[1] = f32_at(p), p += 4;
        if (mask & CUT_DATA_Z) r.position[2] = f32_at(p), p += 4;
        if (mask & CUT_DATA_FEED) r.feed = static_cast<std::int32_t>(u32_at(p)), p += 4;
        // The signed cast turns the byte 0xFF back into -1, the kind of a stamp that does not cut.
        if (mask & CUT_DATA_CUT_KIND) r.cut_kind = static_cast<std::int8_t>(*p++);
        if (mask & CUT_DATA_LOAD) r.load = f32_at(p), p += 4;
        if (mask & CUT_DATA_OUTPUT_FEED)
            r.output_feed = static_cast<std::int32_t>(u32_at(p)), p += 4;
        EXPECT_LE(p, end);
        log.records.push_back(r);
    }
    // A stray last byte ends the loop above without being consumed and shows up here.
    EXPECT_EQ(p, end);
    return log;
}

// Stamps of a short program through the optimiser with the cut-data log on.
class CutDataLogTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_opt_nc_output();
        load_definitions("opt_tools.ttl", "run_plain.ctl", "");
        make_block(100, 100, 0, -30, 1);
        select_tool(1, 0, 1.0);
        settings.optimize.opt_nc = 0;
    }
    void TearDown() override {
        reset_opt_nc_output();
        RunTest::TearDown();
    }

    // Puts one stamp into the globals that opt_nc_on_move works from, then calls it. The number i
    // is the one printed in parentheses. The fractional feed 600.9 is deliberate input: the logs
    // are expected to hold 600.
    static void stamp(int type, int line, int i, double x, double y, double z, int cut,
                      double load = 0.0) {
        current_move.type = type;
        current_move.feed = 600.9;
        nc_source.move_line = line;
        const double p[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = p[a];
        stamp_result.cut_kind = cut ? CUT_KIND_DOWN : CUT_KIND_UNSET;
        run_state.load_area = load;
        opt_nc_on_move(cut, i);
    }
    // Moves the program position without making a stamp, as needed ahead of a G92.
    static void set_position(double x, double y, double z) {
        machine_position.program_position[0] = x;
        machine_position.program_position[1] = y;
        machine_position.program_position[2] = z;
    }

    // The program: air, a cut, a G92 after the first records, a tool change, a NURBS move.
    static void run_program(int cut_data) {
        settings.optimize.cut_data = cut_data;
        tool_table.current_tool_number = 1;
        select_tool(1, 0, 1.0);
        const double start[3] = {0, 0, 10};
        // Must precede the opening of the outputs, since this point becomes the start in the
        // binary header.
        for (int a = 0; a < 3; ++a) run_state.start_position[a] = start[a];
        open_opt_nc_outputs();
        stamp(MOVE_RAPID, 1, 1, 10, 10, 10, 0);
        // Steps Z from 4 down to 0, and only the fifth stamp cuts, with load 2.5 * 5 = 12.5. The
        // four air stamps also set a load, which must not reach the log.
        for (int i = 1; i <= 5; ++i) stamp(MOVE_LINEAR, 2, i, 10, 10, 5 - i, i > 4, 2.5 * i);
        for (int i = 1; i <= 4; ++i) stamp(MOVE_LINEAR, 3, i, 10 + i, 10, -1, 1, 12.0);
        set_position(0, 0, -1);  // G92 X0 Y0 Z-1 at X14
        write_opt_nc_header();
        for (int i = 1; i <= 3; ++i) stamp(MOVE_LINEAR, 5, i, i, 0, -1, 1, 3.0);
        select_tool(2, 0, 1.0);
        tool_table.current_tool_number = 2;
        // Written before the first stamp of the new tool, so that T02 stands between the two
        // tools' lines in the text log.
        write_cut_data_tool_line(2);
        for (int i = 1; i <= 3; ++i) stamp(MOVE_NURBS, 7, i, 3, i * 0.5, -1 + i * 0.25, 1, 7.0);
        stamp(MOVE_RAPID, 8, 1, 3, 1.5, 20, 0);
        close_opt_nc_outputs();
    }
};

TEST_F(CutDataLogTest, TextLogHasOneLinePerStampBetweenTheEorLines) {
    controller_definition.start_code = '%';
    run_program(1);
    const std::string text = read_text(opt_nc_output.cut_data_path);
    EXPECT_EQ(opt_nc_output.cut_data_path, "CUTDATA.TXT");
    EXPECT_EQ(text.substr(0, 2), "%\n");
    EXPECT_EQ(text.substr(text.size() - 2), "%\n");
    EXPECT_NE(text.find("N1(0001)G00X10.000000Y10.000000Z10.000000(N)\n"), std::string::npos);
    EXPECT_NE(text.find("N2(0005)G01X10.000000Y10.000000Z0.000000F600(D12.500000F600)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nG92X0.000000Y0.000000Z-1.000000\nN5(0001)"), std::string::npos);
    EXPECT_NE(text.find("\nT02\nN7(0001)NURBSX3.000000Y0.500000Z-0.750000F600(D7.000000F600)\n"),
              std::string::npos)
        << text;
}

// The binary log of the same stamps decodes to the positions, lines and kinds of the text.
TEST_F(CutDataLogTest, BinaryLogDecodesToTheTextLogsStamps) {
    run_program(1);
    std::vector<std::string> lines;
    {
        const std::string text = read_text(opt_nc_output.cut_data_path);
        std::size_t from = 0;
        for (std::size_t to; (to = text.find('\n', from)) != std::string::npos; from = to + 1) {
            const std::string line = text.substr(from, to - from);
            // Only stamp lines start with N. The G92 and T lines are left out because they have no
            // record of their own in the binary log.
            if (!line.empty() && line[0] == 'N') lines.push_back(line);
        }
    }
    run_program(3);
    EXPECT_EQ(opt_nc_output.cut_data_path, "CUTDATA.BIN");
    const DecodedLog log = decode_cut_data(read_text(opt_nc_output.cut_data_path), 1);
    EXPECT_EQ(log.start[2], 10.0f);
    // Has to be fatal, as the loop indexes both lists with the same k.
    ASSERT_EQ(log.records.size(), lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const CutDataRecord& r = log.records[k];
        int line = 0, stamp = 0;
        double x = 0, y = 0, z = 0;
        const bool nurbs = lines[k].find("NURBS") != std::string::npos;
        // The %*d reads the G number without storing or counting it, so both formats yield five
        // values. The stamp number is parsed only to get past it; the binary record has no such
        // field.
        const char* format = nurbs ? "N%d(%d)NURBSX%lfY%lfZ%lf" : "N%d(%d)G%*dX%lfY%lfZ%lf";
        ASSERT_EQ(std::sscanf(lines[k].c_str(), format, &line, &stamp, &x, &y, &z), 5) << lines[k];
        EXPECT_EQ(r.line, line) << k;
        EXPECT_FLOAT_EQ(r.position[0], static_cast<float>(x)) << lines[k];
        EXPECT_FLOAT_EQ(r.position[1], static_cast<float>(y)) << lines[k];
        EXPECT_FLOAT_EQ(r.position[2], static_cast<float>(z)) << lines[k];
        EXPECT_EQ(r.type == 132, nurbs) << k;
        EXPECT_EQ(r.cut_kind == -1, lines[k].find("(N)") != std::string::npos) << lines[k];
        EXPECT_EQ(r.tool, nurbs || r.line == 8 ? 2 : 1) << k;
        if (r.cut_kind >= 0) {
            EXPECT_EQ(r.feed, 600);
        }
    }
    // Air stamps carry no load, whatever the last cutting stamp left behind.
    EXPECT_EQ(log.records.back().load, 0.0f);
}

// With no record written yet, the new origin (1,2,3) replaces the start point (5,5,5) in the
// header instead of following it.
TEST_F(CutDataLogTest, G92BeforeTheFirstRecordBecomesTheHeader) {
    settings.optimize.cut_data = 4;
    const double start[3] = {5, 5, 5};
    for (int a = 0; a < 3; ++a) run_state.start_position[a] = start[a];
    open_opt_nc_outputs();
    set_position(1, 2, 3);
    write_opt_nc_header();
    stamp(MOVE_LINEAR, 2, 1, 1, 2, 2, 1, 4.0);
    close_opt_nc_outputs();
    const std::string bytes = read_text(opt_nc_output.cut_data_path);
    const DecodedLog log = decode_cut_data(bytes, 1);
    EXPECT_EQ(log.start[0], 1.0f);
    EXPECT_EQ(log.start[1], 2.0f);
    EXPECT_EQ(log.start[2], 3.0f);
    ASSERT_EQ(log.records.size(), 1u);
    // Only Z changed from the header's point: line, type, Z, feed, kind, load, output feed.
    EXPECT_EQ(bytes.size(), CUT_DATA_HEADER_BYTES + 2 + 4 + 1 + 4 + 4 + 1 + 4 + 4);
}

}  // namespace
