// `tavlin-widget-host board [--widget KIND:FAMILY]...`: the live board, asking the extension
// named by --extension (else the bundle's, else the build tree's) for every timeline.

#include "widgets/host/commands.h"

#include "platform/bundle_layout.h"
#include "platform/paths.h"
#include "widgets/board/board_run.h"
#include "widgets/board/extension_source.h"
#include "widgets/command_line/cli.h"
#include "widgets/host/host_extension.h"

#include <cstdlib>

namespace {

// Requests run off the window's thread, but a widget shows its old picture until the wait is
// over, so the board waits less than the other commands unless told.
constexpr std::chrono::milliseconds kBoardWait{2000};

// Where the extension should be when none is there yet: the installed bundle's PlugIns. The
// board watches that path and picks the extension up once it appears.
std::string expectedExtensionPath(const std::string& exe) {
    return platform::appendingComponent(
        platform::appendingComponent(platform::bundle::contentsFolderOf(exe),
                                     platform::bundle::plugIns),
        platform::bundle::widgetExtension);
}

} // namespace

CommandResult runBoardCommand(const CommandInvocation& invocation) {
    if (invocation.options.now) {
        return platform::Err{usageFailure("board follows the clock; --now is not for the board")};
    }
    auto options = board::parseBoardArguments(invocation.args);
    if (!options) {
        return platform::Err{usageFailure(options.error())};
    }
    const std::string exe = platform::executablePath().value_or("tavlin-widget-host");
    options.value().hostPath = exe;

    host::ExtensionSettings settings;
    if (invocation.options.extension) {
        settings.path = platform::resolvedPath(*invocation.options.extension);
    } else {
        settings.path = host::defaultExtensionPath().value_or(expectedExtensionPath(exe));
    }
    auto wait = extensionWait(environmentSetting(extensionWaitVariable), kBoardWait);
    TAVLIN_RETURN_IF_ERROR(wait);
    settings.wait = wait.value();
    settings.source.snapshotFile = invocation.options.snapshotFile;
    settings.source.sample = invocation.options.sample;

    board::ExtensionSource source(std::move(settings));
    // A widget the extension does not offer could never be drawn. An extension that cannot
    // be asked now is not a reason to refuse: the board waits for it.
    if (!options.value().widgets.empty()) {
        if (auto offered = source.widgets()) {
            if (auto unoffered = board::unofferedWidget(options.value().widgets, offered.value())) {
                return platform::Err{usageFailure(*unoffered)};
            }
        }
    }
    auto ran = board::runBoard(options.value(), source);
    if (!ran) {
        return platform::Err{CommandFailure{ran.error(), exitFailure}};
    }
    return std::string();
}
