// The definition-file watcher over files in a temporary folder: one message per changed
// file, in the fixed order, and nothing on the next activation; a vanished file announced
// as changed, then as not found once, then never again; the arbor file without a message of
// its own; no check outside the start-up folder or while a check runs; the offset
// write-back not taken for a change.
#include "definitions/definition_watcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "definition_test_folder.h"
#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/mtl_reader.h"
#include "definitions/offset_memory.h"
#include "definitions/offset_writeback.h"
#include "definitions/settings_records.h"
#include "platform/shell/headless.h"
#include "tool_test_support.h"

namespace {

// Compared as whole strings, so these must match the watcher's wording character for character.
const char* TTL_CHANGED = "Because the TTL-file has been update, it reads.";
const char* ATL_CHANGED = "Because the ATL-file has been update, it reads.";
const char* CTL_CHANGED = "Because the CTL-file has been update, it reads.";
const char* MTL_CHANGED = "Because the MTL-file has been update, it reads.";

// Starts each test with the tool, controller and machine files already read and the watcher ready,
// so an activation without further changes shows no message. The arbor file comes in through the
// ATL line of the tool file.
class DefinitionWatcherTest : public DefinitionTestFolder {
  protected:
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        platform::reset_shell();
        reset_tool_modules();
        reset_settings();
        reset_controller_definition();
        reset_definition_watch_hooks();
        // The expected texts are the English ones. The flag is global, so TearDown puts it back to
        // 0 for tests outside this fixture.
        english_ui = 1;
        // The watcher checks only while the current folder is this start-up folder, so it has to
        // name the temporary folder.
        settings.location.current_folder = folder_.string();
        // Written before the tool file is read, because that reading follows the ATL line to this
        // file.
        write_file("holder.atl", "ARBOR 40, 30\n");
        definition_files.tool.name =
            write_file("mill.ttl", "ATL = holder.atl\nMAGAZINE 1 FLAT 10, 25 LENGTH 60\n");
        definition_files.controller.name = write_file("mill.ctl", "UNIT= 1/1000\n");
        definition_files.machine.name = write_file("mill.mtl", "NAME= WATCH TEST\n");
        // These readings set the state that later activations compare the files with, so all the
        // files must be in place by now.
        read_ttl_file();
        read_ctl_file();
        read_mtl_file();
        definition_files.watch_ready = 1;
        platform::headless_state.calls.clear();
    }
    void TearDown() override {
        english_ui = 0;
        DefinitionTestFolder::TearDown();
    }

    // Gives a file a last-write time one second later, as an editor's save would.
    static void touch(const std::string& file) {
        // Counts from the file's own time rather than the present, so the change shows even when
        // the clock has not moved on since the last write.
        const auto t = std::filesystem::last_write_time(file);
        std::filesystem::last_write_time(file, t + std::chrono::seconds(1));
    }

    // The texts of the message boxes shown since the last call.
    static std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const std::string& c : platform::headless_state.calls) {
            const std::string prefix = "message_box KIRNEX2000 | ";
            if (c.rfind(prefix, 0) != 0) continue;
            // Takes the text between the prefix and the next " | ": "message_box KIRNEX2000 |
            // Hello | 0" gives "Hello". With no further separator, find returns npos, the length
            // becomes huge and substr stops at the end of the string.
            texts.push_back(c.substr(prefix.size(), c.find(" | ", prefix.size()) - prefix.size()));
        }
        platform::headless_state.calls.clear();
        return texts;
    }

    static void activate() { reload_changed_definitions(1); }
};

using Texts = std::vector<std::string>;

TEST_F(DefinitionWatcherTest, AChangedToolFileIsReadOnceWithItsNewTools) {
    activate();
    EXPECT_EQ(messages(), Texts{});
    write_file("mill.ttl",
               "ATL = holder.atl\nMAGAZINE 1 FLAT 10, 25 LENGTH 60\n"
               "MAGAZINE 2 BALL 6, 20 LENGTH 50\n");
    // The rewrite alone could fall on the same file time as the first write and pass unseen, so
    // the time is moved explicitly.
    touch(definition_files.tool.name);
    activate();
    EXPECT_EQ(messages(), Texts{TTL_CHANGED});
    EXPECT_EQ(tool_table.tool_shapes[2].type, TOOL_TYPE_BALL);
    activate();
    EXPECT_EQ(messages(), Texts{});
    // The check has handed the flag back at 1; any other value tried in these tests would block
    // the next activation.
    EXPECT_EQ(definition_files.watch_ready, 1);
}

TEST_F(DefinitionWatcherTest, SeveralChangedFilesGiveOneMessageEachInTheFixedOrder) {
    // Touched in a different order from the expected messages, which shows that the order is the
    // watcher's and not that of the changes.
    touch(definition_files.machine.name);
    touch(definition_files.controller.name);
    touch(path("holder.atl"));
    touch(definition_files.tool.name);
    activate();
    // the tool file's reading reads the arbor file too, so the arbor is not announced
    EXPECT_EQ(messages(), (Texts{TTL_CHANGED, CTL_CHANGED, MTL_CHANGED}));
    // With the tool file unchanged, nothing else reads the arbor file first, so this time it gets
    // its own message.
    touch(path("holder.atl"));
    activate();
    EXPECT_EQ(messages(), Texts{ATL_CHANGED});
    activate();
    EXPECT_EQ(messages(), Texts{});
}

TEST_F(DefinitionWatcherTest, AVanishedFileIsAnnouncedChangedThenNotFoundOnceThenNever) {
    const struct {
        DefinitionFileEntry* entry;
        const char* changed;
        const char* missing;
    } cases[] = {
        {&definition_files.tool, TTL_CHANGED, "The TTL-file is not found."},
        {&definition_files.controller, CTL_CHANGED, "The CTL-file is not found."},
        {&definition_files.machine, MTL_CHANGED, "The MTL-file is not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry->name);
        // The file stays away while the later cases run, so their exact message lists also show
        // that the files lost earlier remain silent.
        std::filesystem::rename(c.entry->name, c.entry->name + ".away");
        activate();
        EXPECT_EQ(messages(), Texts{c.changed});
        // The first activation only notes the loss in the state. The second shows the not-found
        // text and moves on to WATCH_NOT_WATCHED, after which further activations say nothing.
        EXPECT_EQ(c.entry->watch_state, WATCH_NOT_FOUND);
        activate();
        EXPECT_EQ(messages(), Texts{c.missing});
        activate();
        activate();
        EXPECT_EQ(messages(), Texts{});
        EXPECT_EQ(c.entry->watch_state, WATCH_NOT_WATCHED);
    }
}

TEST_F(DefinitionWatcherTest, AVanishedArborFileHasNoNotFoundMessage) {
    std::filesystem::remove(path("holder.atl"));
    activate();
    EXPECT_EQ(messages(), Texts{ATL_CHANGED});
    // The state is the same as for the other files at this stage; only the message on the next
    // activation is left out.
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_NOT_FOUND);
    activate();
    EXPECT_EQ(messages(), Texts{});
}

TEST_F(DefinitionWatcherTest, NoCheckOutsideTheStartFolderOrWhileACheckRuns) {
    // This one change stays pending through all the blocked activations and is announced by the
    // last one, so a skipped check delays a change but does not lose it.
    touch(definition_files.tool.name);
    std::filesystem::create_directory(path("elsewhere"));
    std::filesystem::current_path(path("elsewhere"));
    activate();
    EXPECT_EQ(messages(), Texts{});
    // Back in the start-up folder first, so that only the flag can hold back the next two
    // activations.
    std::filesystem::current_path(folder_);
    definition_files.watch_ready = 2;
    activate();
    definition_files.watch_ready = 0;
    activate();
    EXPECT_EQ(messages(), Texts{});
    definition_files.watch_ready = 1;
    activate();
    EXPECT_EQ(messages(), Texts{TTL_CHANGED});
}

TEST_F(DefinitionWatcherTest, TheOffsetWriteBackIsNotTakenForAChange) {
    touch(definition_files.controller.name);  // the write-back's own time must be recorded
    // Reading now records a time one second ahead of the real write. The write-back then gives the
    // file a different time, and the silence below holds only if that new time was recorded as
    // well.
    read_ctl_file();
    offset_memory.d_offsets[1] = 7.5f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    activate();
    EXPECT_EQ(messages(), Texts{});
    EXPECT_NE(read_text(definition_files.controller.name).find("7.5"), std::string::npos);
}

TEST_F(DefinitionWatcherTest, TheHooksFollowEachReading) {
    // Static, so the lambdas can reach it without a capture. It outlives a run of the test, hence
    // the clear when tests are repeated in one process.
    static std::vector<std::string> follow_ups;
    follow_ups.clear();
    definition_watch_hooks.tool_file_read = [](platform::WindowId, int redraw) {
        follow_ups.push_back(redraw ? "tool+redraw" : "tool");
    };
    definition_watch_hooks.controller_file_read = [](platform::WindowId) {
        follow_ups.push_back("controller");
    };
    definition_watch_hooks.machine_file_read = [](platform::WindowId) {
        follow_ups.push_back("machine");
    };
    touch(definition_files.tool.name);
    touch(definition_files.machine.name);
    activate();
    // A changed arbor file calls the tool hook as well, but with redraw 0, which gives the plain
    // "tool" entry; a changed tool file gives "tool+redraw".
    touch(path("holder.atl"));
    touch(definition_files.controller.name);
    activate();
    EXPECT_EQ(follow_ups, (Texts{"tool+redraw", "machine", "tool", "controller"}));
}

}  // namespace
