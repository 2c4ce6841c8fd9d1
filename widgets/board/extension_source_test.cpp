#include "widgets/board/extension_source.h"

#include "widgets/board/board_test_support.h"

#include <sys/stat.h>

namespace {

using namespace board;
using namespace board_test;

// An extension that answers every perform as one that could not write its queue does.
TEST(ExtensionSource, ATapThatCouldNotBeSavedIsToldWithTheSystemsReason) {
    const auto root = scratchFolder();
    const auto program = root / "TavlinWidgets";
    writeText(program, "#!/bin/sh\n"
                       "echo 'TavlinWidgets: the tap could not be saved: "
                       "/c/widget-actions.json: no space left on the disk' >&2\n"
                       "exit 1\n");
    chmod(program.c_str(), 0755);
    host::ExtensionSettings settings;
    settings.path = program.string();
    ExtensionSource source(settings);
    const auto done = source.perform(views::IntentRef::done("2"));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().toast, "The tap could not be saved: no space left on the disk");
    EXPECT_NE(done.error().line.find("/c/widget-actions.json"), std::string::npos)
        << done.error().line;

    // Another failure is not said to be one of saving.
    writeText(program, "#!/bin/sh\nexit 3\n");
    const auto failed = source.perform(views::IntentRef::done("2"));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().toast, TapFailure::kNotRun);
}

} // namespace
