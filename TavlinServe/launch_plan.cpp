#include "TavlinServe/launch_plan.h"

#include "platform/bundle_layout.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/utf8.h"

#include <cstdlib>

namespace TavlinServe {

std::string ownPath(const char* firstArgument, const std::optional<std::string>& executable) {
    if (firstArgument && firstArgument[0] == '/') {
        return firstArgument;
    }
    return executable.value_or(std::string());
}

std::string contentsFolder(std::string_view ownPath) {
    // With no own path there is no bundle; never look for one below the working folder.
    if (ownPath.empty()) {
        return {};
    }
    return platform::bundle::contentsFolderOf(platform::resolvedPath(ownPath));
}

std::optional<std::string> qaHome(std::string_view fileText) {
    if (!platform::isValidUtf8(fileText)) {
        return std::nullopt;
    }
    const std::string_view trimmed = platform::trimmedWhitespace(fileText);
    if (trimmed.empty() || trimmed.front() != '/') {
        return std::nullopt;
    }
    return std::string(trimmed);
}

std::string serviceHome(const std::optional<std::string>& qaHomeFileText, const char* tavlinHome,
                        std::string_view userHome) {
    if (qaHomeFileText) {
        if (std::optional<std::string> home = qaHome(*qaHomeFileText)) {
            return *home;
        }
    }
    if (tavlinHome && *tavlinHome) {
        return tavlinHome;
    }
    return std::string(userHome) + "/.tavlin";
}

platform::Result<LaunchPlan, Failure> planLaunch(const char* firstArgument) {
    const std::string contents = contentsFolder(ownPath(firstArgument, platform::executablePath()));
    if (contents.empty()) {
        return platform::Err(Failure::noService);
    }

    LaunchPlan plan;
    plan.node = platform::appendingComponent(contents, platform::bundle::node);
    plan.script = platform::appendingComponent(contents, platform::bundle::serviceScript);
    if (!platform::isExecutableFile(plan.node) || !platform::fileExists(plan.script)) {
        return platform::Err(Failure::noService);
    }

    const std::string homeVariableName(homeVariable);
    // A qa-home file that cannot be read, for whatever reason, is passed over.
    auto qaHomeFile =
        platform::readFile(platform::appendingComponent(contents, platform::bundle::qaHome));
    plan.home = serviceHome(qaHomeFile ? std::optional(std::move(*qaHomeFile)) : std::nullopt,
                            std::getenv(homeVariableName.c_str()), platform::homeDirectory());
    plan.log = platform::appendingComponent(plan.home, logName);
    plan.arguments = {plan.node, plan.script, "serve"};
    plan.environment.set.emplace_back(homeVariableName, plan.home);
    for (std::string_view name : removedVariables) {
        plan.environment.remove.emplace_back(name);
    }
    return plan;
}

} // namespace TavlinServe
