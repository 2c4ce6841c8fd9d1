/*
 * Checks the exact wording of two one-line refusals against tables of cases: a widget the
 * extension does not offer, and a window with no display to open on. Both functions get their
 * inputs as arguments, a list of offered kinds and a lookup in place of the real environment, so
 * the tests open no window.
 */
#include "widgets/board/board_run.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace board;

TEST(BoardArguments, AWidgetTheExtensionDoesNotOfferIsRefusedWithWhatItOffers) {
    const std::vector<WidgetKindInfo> offered = {
        {"app.tavlin.todos", "To-dos", "", {WidgetFamily::systemSmall, WidgetFamily::systemLarge}},
        {"app.tavlin.sort", "To sort", "", {WidgetFamily::systemSmall}},
    };
    // Both refusals below end with this list: kinds in the order offered, each with its families
    // in brackets.
    const std::string list = "it offers app.tavlin.todos (small, large), app.tavlin.sort (small)";
    struct Case {
        std::vector<PlacedWidget> asked;
        std::optional<std::string> refusal;
    };
    // The second case puts an offered widget first, so the refusal has to name the later one that
    // fails.
    const Case cases[] = {
        {{{"app.tavlin.todos", WidgetFamily::systemLarge},
          {"app.tavlin.sort", WidgetFamily::systemSmall}},
         std::nullopt},
        {{{"app.tavlin.todos", WidgetFamily::systemSmall}, {"nosuch", WidgetFamily::systemSmall}},
         "board: --widget nosuch:small: the extension offers no such widget; " + list},
        {{{"app.tavlin.sort", WidgetFamily::systemMedium}},
         "board: --widget app.tavlin.sort:medium: the extension does not offer it in that "
         "family; " +
             list},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unofferedWidget(c.asked, offered), c.refusal);
    }
    EXPECT_EQ(unofferedWidget(std::vector<PlacedWidget>{{"a", WidgetFamily::systemSmall}}, {}),
              "board: --widget a:small: the extension offers no such widget; it offers none");
}

TEST(BoardArguments, NoDisplayNamesTheDisplaysTried) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::string message;
    };
    const std::string start = "board: no display to open the window on: tried ";
    // With nothing set, Wayland still has a default name to report while X has none.
    // GDK_BACKEND=x11 drops the Wayland display from the message altogether.
    const Case cases[] = {
        {{},
         start + "the Wayland display wayland-0 (WAYLAND_DISPLAY is not set) and no X display "
                 "(DISPLAY is not set)"},
        {{{"DISPLAY", ":7"}, {"WAYLAND_DISPLAY", "wayland-1"}},
         start + "the Wayland display wayland-1 and the X display :7"},
        {{{"DISPLAY", ":7"}, {"GDK_BACKEND", "x11"}}, start + "the X display :7 (GDK_BACKEND=x11)"},
        {{{"GDK_BACKEND", "quartz"}},
         start + "none, as GDK_BACKEND=quartz names no backend GTK has"},
    };
    for (const Case& c : cases) {
        // An unset name gives null, as getenv does. The pointer returned points into c.env, which
        // outlives the call.
        EXPECT_EQ(noDisplayMessage([&](const char* name) -> const char* {
                      const auto found = c.env.find(name);
                      return found == c.env.end() ? nullptr : found->second.c_str();
                  }),
                  c.message);
    }
}

} // namespace
