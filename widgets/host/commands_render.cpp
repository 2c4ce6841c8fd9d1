// Drawing widgets (`render`, `gallery`) and tapping them (`tap`).

#include "widgets/host/cli.h"
#include "widgets/host/commands_widget.h"
#include "widgets/host/gallery.h"
#include "widgets/host/hit_testing.h"
#include "widgets/host/layout.h"
#include "widgets/host/render.h"
#include "widgets/host/url_opener.h"
#include "widgets/views/perform_intent.h"
#include "widgets/views/widget_bundle.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<double> parseNumber(std::string_view text) {
    const std::string copy(text);
    if (copy.empty())
        return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

CommandResult runRender(const CommandInvocation& invocation) {
    auto parsed = parseArguments(invocation.name, invocation.args,
                                 {{"--kind", true},
                                  {"--family", true},
                                  {"--out", true},
                                  {"--appearance", true},
                                  {"--scale", true}});
    if (!parsed)
        return platform::Err{parsed.error()};
    const ParsedArguments& args = parsed.value();
    auto choice = chooseWidget(invocation.name, args);
    if (!choice)
        return platform::Err{choice.error()};

    const std::optional<std::string_view> out = args.value("--out");
    if (!out)
        return platform::Err{usageFailure("render needs --out FILE.png or FILE.svg")};
    if (!host::imageFormatForPath(*out))
        return platform::Err{
            usageFailure("the --out file must end in .png or .svg: " + std::string(*out))};

    host::RenderSettings settings;
    if (auto name = args.value("--appearance")) {
        const std::optional<host::Appearance> appearance = host::appearanceNamed(*name);
        if (!appearance)
            return platform::Err{usageFailure("unknown appearance '" + std::string(*name) +
                                              "'; the appearances are light, dark")};
        settings.appearance = *appearance;
    }
    if (auto text = args.value("--scale")) {
        if (*text != "1" && *text != "2" && *text != "3")
            return platform::Err{
                usageFailure("--scale must be 1, 2 or 3, not '" + std::string(*text) + "'")};
        settings.scale = (*text)[0] - '0';
    }

    auto entry = currentEntry(invocation.options);
    if (!entry)
        return platform::Err{entry.error()};
    const views::WidgetTree tree =
        choice.value().widget->view(entry.value(), choice.value().family);
    host::TextShaper shaper;
    auto written = host::renderToFile(tree, choice.value().family, settings, *out, shaper);
    if (!written)
        return platform::Err{CommandFailure{written.error(), exitFailure}};
    return std::string();
}

CommandResult runTap(const CommandInvocation& invocation) {
    auto parsed = parseArguments(
        invocation.name, invocation.args,
        {{"--kind", true}, {"--family", true}, {"--x", true}, {"--y", true}, {"--open", false}});
    if (!parsed)
        return platform::Err{parsed.error()};
    const ParsedArguments& args = parsed.value();
    auto choice = chooseWidget(invocation.name, args);
    if (!choice)
        return platform::Err{choice.error()};
    host::Point point;
    for (auto [name, target] : {std::pair{"--x", &point.x}, std::pair{"--y", &point.y}}) {
        const std::optional<std::string_view> text = args.value(name);
        if (!text)
            return platform::Err{usageFailure(std::string("tap needs ") + name +
                                              " in points from the widget's top-left corner")};
        const std::optional<double> value = parseNumber(*text);
        if (!value)
            return platform::Err{usageFailure(std::string(name) + " must be a number, not '" +
                                              std::string(*text) + "'")};
        *target = *value;
    }

    auto entry = currentEntry(invocation.options);
    if (!entry)
        return platform::Err{entry.error()};
    const views::WidgetTree tree =
        choice.value().widget->view(entry.value(), choice.value().family);
    host::TextShaper shaper;
    const host::LayoutTree layout = host::layoutWidget(tree, choice.value().family, shaper);
    const host::TapResult result = host::hitTest(layout, point);

    const bool fromContainer = !invocation.options.sample && !invocation.options.snapshotFile;
    if (const auto* intent = std::get_if<host::TapIntent>(&result)) {
        // In place, against the container, as the extension runs it; the next render reads
        // the changed snapshot. A widget drawn from the sample or from a file shows to-dos
        // and chats the container may not hold: running the intent would still queue the
        // action and lower the container's counts, so such a tap only names its intent.
        if (fromContainer)
            views::performIntent(intent->intent);
    } else if (const auto* open = std::get_if<host::TapOpen>(&result); open && args.has("--open")) {
        if (auto opened = host::openURL(open->url); !opened)
            return platform::Err{CommandFailure{opened.error(), exitFailure}};
    }
    return host::describeTap(result) + "\n";
}

CommandResult runGallery(const CommandInvocation& invocation) {
    auto parsed = parseArguments(invocation.name, invocation.args, {{"--out", true}});
    if (!parsed)
        return platform::Err{parsed.error()};
    const std::optional<std::string_view> out = parsed.value().value("--out");
    if (!out || out->empty())
        return platform::Err{usageFailure("gallery needs --out DIR")};

    auto provider = commandProvider(invocation.options);
    if (!provider)
        return platform::Err{provider.error()};
    host::GalleryRequest request;
    request.folder = std::string(*out);
    auto entry = currentEntry(invocation.options);
    if (!entry)
        return platform::Err{entry.error()};
    request.current = std::move(entry).value();
    provider.value().getTimeline({WidgetFamily::systemMedium, false},
                                 [&](const Timeline& timeline) { request.timeline = timeline; });

    host::TextShaper shaper;
    auto pictures = host::writeGallery(request, shaper);
    if (!pictures)
        return platform::Err{CommandFailure{pictures.error(), exitFailure}};
    return "wrote " + std::to_string(pictures.value().size()) + " pictures and index.html to " +
           std::string(*out) + "\n";
}
