// Plug-in modules: a module in the program folder loads and its entry points bind by
// name; modules outside it, also through a link or "..", are refused.
#include "platform/shell/modules.h"

#include <unistd.h>

#include <filesystem>

#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace fs = std::filesystem;

namespace {

// Checks which module files load_module accepts and how an entry point is found by name. Each test
// works in a temp directory named after the process id, holding a program folder and an elsewhere
// folder side by side. The refusal test makes the first of these the allowed folder and tries
// copies of one module in both, so that location alone decides.
class ModulesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        root = fs::temp_directory_path() / ("kirnex_modules_" + std::to_string(getpid()));
        fs::create_directories(root / "program");
        fs::create_directories(root / "elsewhere");
    }
    void TearDown() override {
        fs::remove_all(root);
        ShellTest::TearDown();
    }
    fs::path root;
};

TEST_F(ModulesTest, ModuleBesideTheProgramLoadsAndBindsByName) {
    // The test module is built beside this test program, in its program folder.
    ModuleHandle m = load_module(SHELL_TEST_MODULE);
    // The handle is used by the calls below, so a failed load ends the test here with the loader's
    // own error text.
    ASSERT_NE(m, nullptr) << module_state.last_error;
    using Entry = int (*)(int);
    // The symbol carries no type, so Entry must match the module's own int(int) declaration; it
    // doubles its argument, hence 21 gives 42.
    auto entry = reinterpret_cast<Entry>(module_symbol(m, "KXTESTENTRY"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(21), 42);
    EXPECT_EQ(module_symbol(m, "KXMISSING"), nullptr);
    EXPECT_EQ(free_module(m), 1);
    EXPECT_EQ(free_module(nullptr), 0);
}

TEST_F(ModulesTest, ModulesOutsideTheFolderAreRefused) {
    fs::copy_file(SHELL_TEST_MODULE, root / "elsewhere" / "plugin.so");
    fs::create_symlink(root / "elsewhere" / "plugin.so", root / "program" / "link.so");
    module_state.allowed_folder = (root / "program").string();
    const fs::path refused[] = {
        root / "elsewhere" / "plugin.so",
        root / "program" / "link.so",
        root / "program" / ".." / "elsewhere" / "plugin.so",
        root / "program" / "missing.so",
    };
    for (const fs::path& p : refused) {
        EXPECT_EQ(load_module(p.string()), nullptr) << p;
        EXPECT_FALSE(module_state.last_error.empty());
    }
    // The same file is accepted once it lies in the allowed folder, so the refusals above are not
    // caused by the module itself.
    fs::copy_file(SHELL_TEST_MODULE, root / "program" / "plugin.so");
    ModuleHandle m = load_module((root / "program" / "plugin.so").string());
    EXPECT_NE(m, nullptr) << module_state.last_error;
    free_module(m);
}

TEST_F(ModulesTest, InsideFolderComparesWholePathParts) {
    // "program2" begins with the text "program", so a plain string prefix test would wrongly count
    // it as inside.
    fs::create_directories(root / "program2");
    EXPECT_EQ(path_inside_folder((root / "program2").string(), (root / "program").string()), 0);
    EXPECT_EQ(path_inside_folder((root / "program").string(), (root / "program").string()), 0);
}

}  // namespace
