#include "widgets/board/board_file.h"

#include "platform/atomic_file.h"
#include "platform/group_container.h"
#include "platform/path_text.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <memory>

namespace board {

namespace {

constexpr const char* kGroup = "Board";
constexpr const char* kWidgetsKey = "Widgets";
constexpr const char* kWindowGroup = "Window";
constexpr const char* kWidthKey = "Width";
constexpr const char* kHeightKey = "Height";
// Larger than any screen: a number beyond it is not a size the window had.
constexpr int kLargestSide = 100000;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};

std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    return message;
}

std::optional<int> side(GKeyFile* file, const char* key) {
    GError* error = nullptr;
    const gint value = g_key_file_get_integer(file, kWindowGroup, key, &error);
    if (error) {
        g_clear_error(&error);
        return std::nullopt;
    }
    if (value <= 0 || value > kLargestSide) {
        return std::nullopt;
    }
    return value;
}

std::optional<WindowSize> windowSize(GKeyFile* file) {
    const std::optional<int> width = side(file, kWidthKey);
    const std::optional<int> height = side(file, kHeightKey);
    if (!width || !height) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

} // namespace

BoardConfig defaultBoard() {
    return {{{"app.tavlin.todos", WidgetFamily::systemMedium}}};
}

std::optional<PlacedWidget> parsePlacedWidget(std::string_view text) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    const std::optional<WidgetFamily> family = familyFromName(text.substr(colon + 1));
    if (!family) {
        return std::nullopt;
    }
    return PlacedWidget{std::string(text.substr(0, colon)), *family};
}

std::string placedWidgetText(const PlacedWidget& widget) {
    return widget.kind + ":" + std::string(familyName(widget.family));
}

std::string boardFilePath() {
    return std::string(g_get_user_config_dir()) + "/tavlin/widget-board.ini";
}

LoadedBoard loadBoard(const std::string& path) {
    std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, &error)) {
        if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
            g_clear_error(&error);
            return {defaultBoard(), std::nullopt, std::nullopt};
        }
        return {defaultBoard(), std::nullopt, path + ": " + takeMessage(error)};
    }
    gsize count = 0;
    gchar** items = g_key_file_get_string_list(file.get(), kGroup, kWidgetsKey, &count, &error);
    if (!items) {
        return {defaultBoard(), std::nullopt, path + ": " + takeMessage(error)};
    }
    BoardConfig config;
    std::optional<std::string> problem;
    for (gsize i = 0; i < count && !problem; ++i) {
        if (std::optional<PlacedWidget> widget = parsePlacedWidget(items[i])) {
            config.widgets.push_back(std::move(*widget));
        } else {
            problem = path + ": \"" + items[i] + "\" is not KIND:small|medium|large";
        }
    }
    g_strfreev(items);
    if (problem) {
        return {defaultBoard(), std::nullopt, std::move(problem)};
    }
    return {std::move(config), windowSize(file.get()), std::nullopt};
}

std::string boardFileText(const BoardConfig& config, std::optional<WindowSize> window) {
    std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
    std::vector<std::string> texts;
    for (const PlacedWidget& widget : config.widgets) {
        texts.push_back(placedWidgetText(widget));
    }
    std::vector<const gchar*> pointers;
    for (const std::string& text : texts) {
        pointers.push_back(text.c_str());
    }
    g_key_file_set_string_list(file.get(), kGroup, kWidgetsKey, pointers.data(), pointers.size());
    if (window) {
        g_key_file_set_integer(file.get(), kWindowGroup, kWidthKey, window->width);
        g_key_file_set_integer(file.get(), kWindowGroup, kHeightKey, window->height);
    }
    gsize length = 0;
    gchar* data = g_key_file_to_data(file.get(), &length, nullptr);
    std::string text(data, length);
    g_free(data);
    return text;
}

platform::Result<void, std::string> saveBoard(const std::string& path, const BoardConfig& config,
                                              std::optional<WindowSize> window) {
    if (auto made = platform::makeDirectories(platform::deletingLastComponent(path)); !made) {
        return platform::Err{path +
                             ": cannot make its folder: " + platform::describe(made.error())};
    }
    if (auto written = platform::replaceFileAtomically(path, boardFileText(config, window));
        !written) {
        return platform::Err{path + ": " + platform::describe(written.error())};
    }
    return {};
}

} // namespace board
