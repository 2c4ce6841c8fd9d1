// Drawing widgets (`render`, `gallery`) and tapping them (`tap`), from the element trees the
// extension hands over: every command asks the extension for the timeline of views of the
// kind and family it draws, and draws the first entry, the one of the request's moment.

#include "widgets/host/commands.h"

#include "platform/file_error.h"
#include "widgets/command_line/cli.h"
#include "widgets/host/gallery.h"
#include "widgets/host/host_extension.h"
#include "widgets/host/render.h"
#include "widgets/host/url_opener.h"
#include "widgets/layout/layout.h"
#include "widgets/paint/hit_testing.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace {

std::optional<double> parseNumber(std::string_view text) {
    const std::string copy(text);
    if (copy.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Why nothing can be written into the existing `folder`, or nothing.
std::optional<std::string> folderProblem(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) {
        return "there is no folder " + folder.string();
    }
    if (!fs::is_directory(status)) {
        return folder.string() + " is not a folder";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return folder.string() + ": " + platform::describe({errno});
    }
    return std::nullopt;
}

// Why the picture cannot be written at `path`, found before anything is asked or drawn (the
// drawing's own failure says only that its stream failed): a folder in its place, its folder
// missing or not writable, or a file there that may not be replaced.
std::optional<CommandFailure> outputProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    std::error_code error;
    std::optional<std::string> problem;
    if (fs::is_directory(file, error)) {
        problem = "is a folder";
    } else if (fs::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
        problem = platform::describe({errno});
    } else {
        problem = folderProblem(file.has_parent_path() ? file.parent_path() : fs::path("."));
    }
    if (!problem) {
        return std::nullopt;
    }
    return CommandFailure{"cannot write " + path + ": " + *problem, exitFailure};
}

platform::Result<host::ExtensionClient, CommandFailure>
clientFor(const CommandInvocation& invocation) {
    auto wait = extensionWait(environmentSetting(extensionWaitVariable));
    TAVLIN_RETURN_IF_ERROR(wait);
    auto maxAnswer = extensionMaxAnswer(environmentSetting(extensionMaxAnswerVariable));
    TAVLIN_RETURN_IF_ERROR(maxAnswer);
    return extensionClientFor(invocation.options, wait.value(), maxAnswer.value());
}

// The family named by --family, when one is; a name that is none is a usage failure.
platform::Result<std::optional<WidgetFamily>, CommandFailure>
familyArgument(const ParsedArguments& args) {
    const std::optional<std::string_view> text = args.value("--family");
    if (!text) {
        return std::optional<WidgetFamily>();
    }
    const std::optional<WidgetFamily> family = familyFromName(*text);
    if (!family) {
        return platform::Err{usageFailure("unknown widget family '" + std::string(*text) +
                                          "'; the families are small, medium, large")};
    }
    return family;
}

// A number as a person would write it: 12, 12.5, -3.
std::string shownNumber(double value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// The widget chosen with --kind and --family and the entry of the request's moment, as the
// extension gives it.
struct Chosen {
    host::ExtensionClient client;
    WidgetFamily family;
    host::ViewEntry entry;
};

platform::Result<Chosen, CommandFailure> chooseAndAsk(const CommandInvocation& invocation,
                                                      const ParsedArguments& args) {
    const std::string command(invocation.name);
    auto chosenFamily = familyArgument(args);
    TAVLIN_RETURN_IF_ERROR(chosenFamily);
    const std::optional<WidgetFamily> family = chosenFamily.value();
    auto client = clientFor(invocation);
    const std::optional<std::string_view> kind = args.value("--kind");
    if (!kind) {
        // Name the choices when the extension can list them.
        std::string list;
        if (client) {
            if (auto widgets = client.value().widgets()) {
                for (const host::WidgetInfo& widget : widgets.value()) {
                    list += (list.empty() ? ", one of " : ", ") + widget.kind;
                }
            }
        }
        return platform::Err{usageFailure(command + " needs --kind K" + list)};
    }
    if (!family) {
        return platform::Err{
            usageFailure(command + " needs --family F, one of small, medium, large")};
    }
    TAVLIN_RETURN_IF_ERROR(client);
    auto timeline = client.value().timeline(*kind, *family);
    if (!timeline) {
        return platform::Err{commandFailure(timeline.error())};
    }
    return Chosen{std::move(client).value(), *family, std::move(timeline.value().entries.front())};
}

} // namespace

CommandResult runRender(const CommandInvocation& invocation) {
    auto parsed = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(parsed);
    const ParsedArguments& args = parsed.value();

    const std::optional<std::string_view> out = args.value("--out");
    if (!out) {
        return platform::Err{usageFailure("render needs --out FILE.png or FILE.svg")};
    }
    if (!host::imageFormatForPath(*out)) {
        return platform::Err{
            usageFailure("the --out file must end in .png or .svg: " + std::string(*out))};
    }

    host::RenderSettings settings;
    if (auto name = args.value("--appearance")) {
        const std::optional<host::Appearance> appearance = host::appearanceNamed(*name);
        if (!appearance) {
            return platform::Err{usageFailure("unknown appearance '" + std::string(*name) +
                                              "'; the appearances are light, dark")};
        }
        settings.appearance = *appearance;
    }
    if (auto text = args.value("--scale")) {
        if (*text != "1" && *text != "2" && *text != "3") {
            return platform::Err{
                usageFailure("--scale must be 1, 2 or 3, not '" + std::string(*text) + "'")};
        }
        settings.scale = (*text)[0] - '0';
    }

    const std::string path(*out);
    if (auto problem = outputProblem(path)) {
        return platform::Err{std::move(*problem)};
    }
    auto chosen = chooseAndAsk(invocation, args);
    TAVLIN_RETURN_IF_ERROR(chosen);
    host::RenderCaches caches;
    // A failed write leaves no picture of this run behind (picture_file.h).
    auto written = host::renderToFile(chosen.value().entry.view, chosen.value().family, settings,
                                      path, caches);
    if (!written) {
        return platform::Err{CommandFailure{written.error(), exitFailure}};
    }
    return std::string();
}

CommandResult runTap(const CommandInvocation& invocation) {
    auto parsed = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(parsed);
    const ParsedArguments& args = parsed.value();
    host::Point point;
    for (auto [name, target] : {std::pair{"--x", &point.x}, std::pair{"--y", &point.y}}) {
        const std::optional<std::string_view> text = args.value(name);
        if (!text) {
            return platform::Err{usageFailure(std::string("tap needs ") + name +
                                              " in points from the widget's top-left corner")};
        }
        const std::optional<double> value = parseNumber(*text);
        if (!value) {
            return platform::Err{usageFailure(std::string(name) + " must be a number, not '" +
                                              std::string(*text) + "'")};
        }
        *target = *value;
    }
    // A point off the widget taps nothing there is: a mistake, said before anything is asked.
    auto family = familyArgument(args);
    TAVLIN_RETURN_IF_ERROR(family);
    if (family.value()) {
        const host::Size size = host::familySize(*family.value());
        if (point.x < 0 || point.y < 0 || point.x > size.width || point.y > size.height) {
            return platform::Err{
                usageFailure("the point (" + shownNumber(point.x) + ", " + shownNumber(point.y) +
                             ") lies outside the " + std::string(familyName(*family.value())) +
                             " widget: --x runs from 0 to " + shownNumber(size.width) +
                             " and --y from 0 to " + shownNumber(size.height) + " points")};
        }
    }

    auto chosen = chooseAndAsk(invocation, args);
    TAVLIN_RETURN_IF_ERROR(chosen);
    host::LayoutCaches caches;
    const host::LayoutTree layout =
        host::layoutWidget(chosen.value().entry.view, chosen.value().family, caches);
    const host::TapResult result = host::hitTest(layout, point).result;

    const bool fromContainer = !invocation.options.sample && !invocation.options.snapshotFile;
    if (const auto* intent = std::get_if<host::TapIntent>(&result)) {
        // The extension runs it in place, against the container; the next render reads the
        // changed snapshot. A widget drawn from the sample or from a file shows to-dos and
        // chats the container may not hold: running the intent would still queue the action
        // and lower the container's counts, so such a tap only names its intent.
        if (fromContainer) {
            if (auto performed = chosen.value().client.perform(intent->intent); !performed) {
                return platform::Err{commandFailure(performed.error())};
            }
        }
    } else if (const auto* open = std::get_if<host::TapOpen>(&result); open && args.has("--open")) {
        if (auto opened = host::openURL(open->url); !opened) {
            return platform::Err{CommandFailure{opened.error(), exitFailure}};
        }
    }
    return host::describeTap(result) + "\n";
}

CommandResult runGallery(const CommandInvocation& invocation) {
    auto parsed = parseOwnArguments(invocation);
    TAVLIN_RETURN_IF_ERROR(parsed);
    const std::optional<std::string_view> out = parsed.value().value("--out");
    if (!out || out->empty()) {
        return platform::Err{usageFailure("gallery needs --out DIR")};
    }

    // The gallery makes its folder when missing, but not the folders above it; what is there
    // must be a folder that takes the pictures.
    namespace fs = std::filesystem;
    const fs::path folder{std::string(*out)};
    std::error_code error;
    const bool there = fs::exists(folder, error);
    fs::path named = folder.lexically_normal();
    if (!named.has_filename()) {
        named = named.parent_path(); // "gallery/"
    }
    fs::path parent = named.parent_path();
    if (parent.empty()) {
        parent = ".";
    }
    if (auto problem = folderProblem(there ? folder : parent)) {
        return platform::Err{CommandFailure{"cannot write the gallery: " + *problem, exitFailure}};
    }
    auto client = clientFor(invocation);
    TAVLIN_RETURN_IF_ERROR(client);
    auto widgets = client.value().widgets();
    if (!widgets) {
        return platform::Err{commandFailure(widgets.error())};
    }
    host::GalleryRequest request;
    request.folder = std::string(*out);
    for (const host::WidgetInfo& widget : widgets.value()) {
        host::GalleryWidget drawn{widget.kind, {}};
        for (WidgetFamily family : widget.families) {
            auto timeline = client.value().timeline(widget.kind, family);
            if (!timeline) {
                return platform::Err{commandFailure(timeline.error())};
            }
            drawn.timelines.emplace_back(family, std::move(timeline).value());
        }
        request.widgets.push_back(std::move(drawn));
    }

    host::RenderCaches caches;
    auto pictures = host::writeGallery(request, caches);
    if (!pictures) {
        return platform::Err{CommandFailure{pictures.error(), exitFailure}};
    }
    return "wrote " + std::to_string(pictures.value().size()) + " pictures and index.html to " +
           std::string(*out) + "\n";
}
