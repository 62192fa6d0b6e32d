/*
 * Checks what reading a machine file leaves in the shared machine_definition, and above all what
 * survives the next reading. The fixture resets the globals once per test, then writes a text,
 * enters its name in definition_files.machine and reads it, as often as a test needs. A reading
 * starts the ATC type, T format and attachment list afresh, while speeds, accelerations, T format
 * numbers and attachment records stay until a line replaces them.
 */
#include "definitions/mtl_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "definition_test_folder.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "workpiece/current_tool.h"

namespace {

class MtlReaderTest : public DefinitionTestFolder {
  protected:
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        reset_machine_definition();
        reset_definition_files();
        reset_current_tool();
    }
    // Overwrites the same file at each call, so whatever a second call still finds from the first
    // comes from the globals, not from the text.
    void read_mtl(const std::string& text) {
        definition_files.machine.name = write_file("test.mtl", text);
        read_mtl_file();
    }
    // A reference to the global, so it shows the result of the latest reading without being
    // fetched again.
    const MachineDefinition& m = machine_definition;
};

TEST_F(MtlReaderTest, CheckFile) {
    definition_files.machine.name = std::string(KIRNEX_FIXTURES) + "/mtl_check.mtl";
    // Gives the current tool an attachment beforehand, so the checks at the end show that the
    // reading cleared it; after a plain reset they would prove nothing.
    current_tool.attachment.shape = ATTACHMENT_SHAPE_SQUARE;
    current_tool.attachment.count = 2;
    read_mtl_file();

    EXPECT_EQ(definition_files.machine.watch_state, WATCH_READ);
    EXPECT_EQ(m.machine_name, "TEST MACHINE");
    EXPECT_EQ(m.atc_type, ATC_TYPE_DIRECT);
    EXPECT_EQ(m.t_format, T_FORMAT_DIRECT_TNM);
    EXPECT_EQ(m.t_format_n, 6);
    EXPECT_EQ(m.t_format_m, 2);
    EXPECT_FLOAT_EQ(m.max_feedrate[0], 5000.0f);
    EXPECT_FLOAT_EQ(m.max_feedrate[1], 5000.0f);
    EXPECT_FLOAT_EQ(m.max_feedrate[2], 2000.0f);
    ASSERT_EQ(m.attachment_count, 1);
    // The id list is in file order, while the records are indexed by the attachment number itself:
    // ids[0] is 3, so the data is in attachments[3].
    EXPECT_EQ(m.attachment_ids[0], 3);
    const Attachment& a = m.attachments[3];
    EXPECT_EQ(a.shape, ATTACHMENT_SHAPE_SQUARE);
    ASSERT_EQ(a.count, 2);
    EXPECT_FLOAT_EQ(a.widths[0], 50.0f);
    EXPECT_FLOAT_EQ(a.lengths[0], 100.0f);
    EXPECT_FLOAT_EQ(a.widths[1], 30.0f);
    EXPECT_FLOAT_EQ(a.lengths[1], 40.0f);
    EXPECT_EQ(m.ini_attachment, 3);
    EXPECT_EQ(current_tool.attachment.shape, ATTACHMENT_SHAPE_NONE);
    EXPECT_EQ(current_tool.attachment.count, 0);
}

TEST_F(MtlReaderTest, AtcTypes) {
    struct Case {
        const char* line;
        int type;
        int format;
    } cases[] = {
        {"ATC TYPE = WAIT2\n", ATC_TYPE_WAIT2, T_FORMAT_PLAIN},
        {"ATC TYPE = WAIT\n", ATC_TYPE_WAIT, T_FORMAT_PLAIN},
        {"ATC TYPE = DIRECT\n", ATC_TYPE_DIRECT, T_FORMAT_PLAIN},
        {"atc type=direct T12,3\n", ATC_TYPE_DIRECT, T_FORMAT_DIRECT_TNM},
        {"NAME = X\n", ATC_TYPE_DIRECT, T_FORMAT_PLAIN},  // reset at every reading
    };
    // The order of the cases matters. The fourth sets the T format with 12 and 3; the fifth has no
    // ATC line and must bring type and format back to their defaults, yet leave those two numbers
    // alone.
    for (const Case& k : cases) {
        read_mtl(k.line);
        EXPECT_EQ(m.atc_type, k.type) << k.line;
        EXPECT_EQ(m.t_format, k.format) << k.line;
    }
    EXPECT_EQ(m.t_format_n, 12) << "the T format numbers are kept";
    EXPECT_EQ(m.t_format_m, 3);
}

TEST_F(MtlReaderTest, SpeedsAndAccelerationsAreKeptAcrossReadings) {
    read_mtl(
        "TOOL CHANGE TIME = 4.5\n"
        "RAPID(X) = 24000\n"
        "RAPID(Z) = 20000\n"
        "RAPID ACCELERATION(Y) = 0.4\n"
        "ACCELERATION(X) = 0.2\n"
        "MAXIMUM ACCELERATION(Z) = 0.25\n"
        "MAXIMUM FEEDRATE(Y) = 8000\n");
    // Sets a single value, so the other checks show either what the first reading left or, where
    // no line gave a value, the reset default, such as 0.1 for rapid_acceleration[0].
    read_mtl("RAPID(Y) = 18000\n");
    EXPECT_FLOAT_EQ(m.tool_change_time, 4.5f);
    EXPECT_FLOAT_EQ(m.rapid_speed[0], 24000.0f);
    EXPECT_FLOAT_EQ(m.rapid_speed[1], 18000.0f);
    EXPECT_FLOAT_EQ(m.rapid_speed[2], 20000.0f);
    EXPECT_FLOAT_EQ(m.rapid_acceleration[0], 0.1f);
    EXPECT_FLOAT_EQ(m.rapid_acceleration[1], 0.4f);
    EXPECT_FLOAT_EQ(m.acceleration[0], 0.2f);
    EXPECT_FLOAT_EQ(m.acceleration[1], 0.3f);
    // MAXIMUM ACCELERATION fills the same array as ACCELERATION; RAPID ACCELERATION has its own.
    EXPECT_FLOAT_EQ(m.acceleration[2], 0.25f);
    EXPECT_FLOAT_EQ(m.max_feedrate[0], 10000.0f);
    EXPECT_FLOAT_EQ(m.max_feedrate[1], 8000.0f);
}

TEST_F(MtlReaderTest, EleventhAttachmentLineEndsTheReading) {
    std::string text;
    // Ids 0 to 10 make eleven lines, one more than the list holds.
    for (int id = 0; id <= 10; ++id) {
        text += "ATTACHMENT " + std::to_string(id) + " SQUARE 10, 20\n";
    }
    text += "RAPID(X) = 5000\n";
    read_mtl(text);
    EXPECT_EQ(m.attachment_count, MAX_ATTACHMENT_IDS);
    EXPECT_EQ(m.attachment_ids[9], 9);
    EXPECT_EQ(m.attachments[9].count, 1);
    EXPECT_EQ(m.attachments[10].count, 0) << "the eleventh line is not read";
    // Still the default and not 5000: the full list ends the whole reading, so lines after the
    // extra attachment are lost too.
    EXPECT_FLOAT_EQ(m.rapid_speed[0], 10000.0f);
}

TEST_F(MtlReaderTest, AttachmentNumbersOutsideTheTableAreNotIndexed) {
    // The third line offers six width and length pairs, more than a record takes, and the fourth
    // gives no shape but still counts in the list.
    read_mtl(
        "ATTACHMENT 12 SQUARE 10, 20\n"
        "ATTACHMENT -1 SQUARE 10, 20\n"
        "ATTACHMENT 2 SQUARE 1,1, 2,2, 3,3, 4,4, 5,5, 6,6\n"
        "ATTACHMENT 4\n"
        "INI ATTACHMENT 11\n");
    ASSERT_EQ(m.attachment_count, 4);
    EXPECT_EQ(m.attachment_ids[0], 12) << "listed, without a record";
    EXPECT_EQ(m.attachment_ids[1], -1);
    EXPECT_EQ(m.attachments[2].count, ATTACHMENT_MAX_SECTIONS);
    EXPECT_FLOAT_EQ(m.attachments[2].lengths[4], 5.0f);
    EXPECT_EQ(m.attachments[4].shape, ATTACHMENT_SHAPE_NONE);
    // 11 lies past the last record, so it is not taken and the value stays 0.
    EXPECT_EQ(m.ini_attachment, 0);
    read_mtl("INI ATTACHMENT -2\n");
    EXPECT_EQ(m.ini_attachment, 0);
    EXPECT_EQ(m.attachment_count, 0) << "the list is reset at every reading";
    EXPECT_EQ(m.attachments[2].count, ATTACHMENT_MAX_SECTIONS) << "records are kept";
}

TEST_F(MtlReaderTest, MissingFileResetsOnlyTheAtcType) {
    read_mtl("ATC TYPE = WAIT2\nRAPID(X) = 24000\nATTACHMENT 1 SQUARE 5, 6\nINI ATTACHMENT 1\n");
    definition_files.machine.name = path("missing.mtl");
    read_mtl_file();
    EXPECT_EQ(definition_files.machine.watch_state, WATCH_NOT_FOUND);
    // WAIT2 has gone back to the default although no file was found, while the attachment list,
    // which a successful reading would clear, is still there.
    EXPECT_EQ(m.atc_type, ATC_TYPE_DIRECT);
    EXPECT_FLOAT_EQ(m.rapid_speed[0], 24000.0f);
    EXPECT_EQ(m.attachment_count, 1);
    EXPECT_EQ(m.ini_attachment, 1);
}

TEST_F(MtlReaderTest, ExampleMachineReads) {
    definition_files.machine.name = std::string(KIRNEX_FIXTURES) + "/../../examples/vmc.mtl";
    read_mtl_file();
    EXPECT_EQ(definition_files.machine.watch_state, WATCH_READ);
    // Only loose checks, so the values in the example can be edited without breaking this test.
    EXPECT_FALSE(m.machine_name.empty());
    EXPECT_GE(m.attachment_count, 1);
}

}  // namespace
