// The arbor file reader: the first keyword line of each fixture, name completion with the
// tool file's folder, and the watch state kept for the default holder only.
#include "definitions/atl_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_test_support.h"

namespace {

class AtlReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_tool_modules();
        definition_files.tool.name = std::string(KIRNEX_FIXTURES) + "/some_tools.ttl";
    }
};

struct AtlCase {
    const char* file;
    int defined, kind, count;
    std::vector<float> diameters;
    std::vector<float> lengths;
    std::vector<int> flags;
};

TEST_F(AtlReaderTest, FirstKeywordLineOfEachFile) {
    const AtlCase cases[] = {
        // "  ARBOR" with leading blanks is skipped; "arbor" in lower case counts.
        {"atl_holder.atl", 1, ARBOR_KIND_ARBOR, 1, {30}, {50}, {0}},
        // Only the first keyword line counts; a length 0 and diameter 0 end ARBOR2.
        {"atl_arbor2_first.atl", 1, ARBOR_KIND_ARBOR2, 1, {40, 30}, {20}, {0}},
        {"atl_arbor3.atl", 1, ARBOR_KIND_ARBOR3, 2, {40, 30, 25}, {10, 20}, {1, 0}},
        {"atl_arbor3_eleven.atl", 1, ARBOR_KIND_ARBOR3, 10,
         {41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {"atl_no_keyword.atl", 0, ARBOR_KIND_ARBOR, 0, {}, {}, {}},
    };
    for (const AtlCase& c : cases) {
        SCOPED_TRACE(c.file);
        ArborProfile profile;
        profile.defined = 1;
        profile.count = 7;
        std::string name = c.file;
        read_atl_file(name, profile);
        EXPECT_EQ(name, std::string(KIRNEX_FIXTURES) + "/" + c.file);
        EXPECT_EQ(profile.defined, c.defined);
        EXPECT_EQ(profile.count, c.count);
        if (!c.defined) continue;
        EXPECT_EQ(profile.kind, c.kind);
        for (std::size_t i = 0; i < c.diameters.size(); ++i) {
            EXPECT_FLOAT_EQ(profile.diameters[i], c.diameters[i]) << i;
        }
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_FLOAT_EQ(profile.lengths[i], c.lengths[i]) << i;
            EXPECT_EQ(profile.flags[i], c.flags[i]) << i;
        }
    }
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_NOT_WATCHED);  // not the default holder
}

TEST_F(AtlReaderTest, DefaultHolderKeepsWatchStateAndTime) {
    std::string& name = definition_files.arbor.name;
    ArborProfile& holder = tool_table.default_arbor;

    name = "atl_no_keyword.atl";
    read_atl_file(name, holder);
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_READ);
    EXPECT_NE(definition_files.arbor.time.seconds, 0);
    EXPECT_EQ(holder.defined, 0);

    name = "atl_missing.atl";
    read_atl_file(name, holder);
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_NOT_FOUND);
    EXPECT_EQ(definition_files.arbor.time.seconds, 0);
    EXPECT_EQ(holder.defined, 0);
}

TEST_F(AtlReaderTest, NamesWithAFolderAreNotCompleted) {
    ArborProfile profile;
    std::string name = std::string(KIRNEX_FIXTURES) + "\\atl_arbor3.atl";
    read_atl_file(name, profile);
    EXPECT_EQ(name, std::string(KIRNEX_FIXTURES) + "/atl_arbor3.atl");  // "\" taken as "/"
    EXPECT_EQ(profile.count, 2);

    definition_files.tool.name = "tools.ttl";  // a tool file without a folder
    name = "atl_arbor3.atl";
    read_atl_file(name, profile);
    EXPECT_EQ(name, "atl_arbor3.atl");
}

}  // namespace
