#pragma once

// How the host's commands reach the extension: the client for the command's options, and its
// failures as the command's.

#include "platform/result.h"
#include "widgets/command_line/command_options.h"
#include "widgets/host/extension_client.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

// A client of the extension named by --extension, else the default one (the bundle's PlugIns,
// else the build tree), passing --now, --snapshot and --sample on. `wait` and `maxAnswer` bound
// every request (the commands take them from TAVLIN_EXTENSION_WAIT_MS and
// TAVLIN_EXTENSION_MAX_ANSWER, default 5 s and 64 MiB). No extension to be found is a failure.
[[nodiscard]] platform::Result<host::ExtensionClient, CommandFailure>
extensionClientFor(const CommonOptions& options, std::chrono::milliseconds wait,
                   std::size_t maxAnswer);

// The variables that bound the host's requests, and the value of one in the environment
// (nothing when it is unset or empty).
inline constexpr const char* extensionWaitVariable = "TAVLIN_EXTENSION_WAIT_MS";
inline constexpr const char* extensionMaxAnswerVariable = "TAVLIN_EXTENSION_MAX_ANSWER";
std::optional<std::string_view> environmentSetting(const char* name);

// The wait of the host's requests: a whole number of milliseconds in `text` (1 to 600000),
// else `fallback` when there is no text. Any other text is a usage failure that names the
// variable and what it takes.
[[nodiscard]] platform::Result<std::chrono::milliseconds, CommandFailure>
extensionWait(std::optional<std::string_view> text,
              std::chrono::milliseconds fallback = std::chrono::milliseconds(5000));
// The most the host reads of an answer: a whole number of bytes in `text` (1 to 1 GiB), else
// 64 MiB when there is no text; any other text is a usage failure, as for the wait.
[[nodiscard]] platform::Result<std::size_t, CommandFailure>
extensionMaxAnswer(std::optional<std::string_view> text);

// A request the extension refused is the user's wrong command line (status 2); any other
// failure is a failure while running (status 1).
CommandFailure commandFailure(const host::ExtensionFailure& failure);
