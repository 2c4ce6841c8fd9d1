#include "widgets/layout/text_cut.h"

#include "widgets/layout/text_shaper.h"

#include "widgets/layout/layout_test_support.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace host {
namespace {

using test::repeated;

TextStyle style(std::string text, std::optional<int> lineLimit, double size = 12.5) {
    TextStyle s;
    s.text = std::move(text);
    s.font = {size, views::FontWeight::medium, false};
    s.lineLimit = lineLimit;
    return s;
}

std::string family(PangoFont* font) {
    PangoFontDescription* used = pango_font_describe(font);
    std::string name = pango_font_description_get_family(used);
    pango_font_description_free(used);
    return name;
}

// The ellipses a layout shows: Pango's ellipsis runs and the "…" characters of its text, and
// whether each is the one glyph of Inter's ellipsis.
struct Ellipses {
    int count = 0;
    bool allInter = true;
};

Ellipses ellipsesOf(PangoLayout* layout) {
    Ellipses found;
    const std::string_view text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            const bool inter = family(run->item->analysis.font) == "Inter";
            if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) {
                ++found.count;
                found.allInter = found.allInter && inter && run->glyphs->num_glyphs == 1;
                continue;
            }
            const std::string_view shown = text.substr(static_cast<std::size_t>(run->item->offset),
                                                       static_cast<std::size_t>(run->item->length));
            for (auto at = shown.find("\u2026"); at != std::string_view::npos;
                 at = shown.find("\u2026", at + 1)) {
                ++found.count;
                found.allInter = found.allInter && inter;
            }
        }
    }
    return found;
}

// A text cut just before a run of emoji, flags, joined emoji, keycaps or Latin ends in one
// ellipsis, Inter's, at every width: not Pango's and a second one, nor three full stops of
// another font where Pango's ellipsis would take the emoji's font.
TEST(TextCutTest, OneEllipsisWhateverFollowsTheCut) {
    const std::string start = "Plan the weekend trip with the whole family ";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"emoji", start + repeated("\U0001F389", 12)},
        {"flags", start + "\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"
                          "\U0001F1EE\U0001F1F9\U0001F1EA\U0001F1F8\U0001F1EC\U0001F1E7"},
        {"joined emoji", start + repeated("\U0001F469\u200D\U0001F469\u200D\U0001F467", 8)},
        {"keycaps", start + repeated("1\uFE0F\u20E3", 10)},
        {"emoji with a skin tone", start + repeated("\U0001F44D\U0001F3FD", 10)},
        {"Latin", start + "x and the dog and the cat and the neighbours"},
        {"emoji first", repeated("\U0001F389", 3) + " " + start + repeated("\U0001F389", 6)},
        {"a line break before emoji", "Plan the family\n" + repeated("\U0001F389", 12)},
        {"Arabic then emoji", "مراجعة العقد مع محمد " + repeated("\U0001F389", 12)},
    };
    TextShaper shaper;
    for (const Case& c : cases) {
        // A title is a person's own text, set in its own direction; a composed line is not.
        for (const views::TextOrigin origin :
             {views::TextOrigin::person, views::TextOrigin::interface}) {
            for (int lines : {1, 2}) {
                TextStyle title = style(c.text, lines);
                title.origin = origin;
                int cuts = 0;
                for (double width = 40; width <= 280; width += 1) {
                    PangoLayout* layout = shaper.drawingLayout(title, width);
                    ASSERT_TRUE(layout);
                    const Ellipses ellipses = ellipsesOf(layout);
                    g_object_unref(layout);
                    const TextMetrics metrics = shaper.measure(title, width);
                    const std::string where = std::string(c.what) + " on " + std::to_string(lines) +
                                              " lines at " + std::to_string(width);
                    EXPECT_EQ(ellipses.count, metrics.truncated ? 1 : 0) << where;
                    EXPECT_TRUE(ellipses.allInter) << where;
                    EXPECT_LE(metrics.lines, lines) << where;
                    EXPECT_LE(metrics.width, width) << where;
                    cuts += metrics.truncated ? 1 : 0;
                }
                EXPECT_GT(cuts, 100) << c.what;
            }
        }
    }
}

// What a layout shows, line by line: each line's extents and baseline, and each run in visual
// order with its text (Pango's ellipsis as "[…]"), glyphs and width. Two layouts that show the
// same have the same description, in Pango units.
std::vector<std::string> describe(PangoLayout* layout) {
    std::vector<std::string> lines;
    const std::string_view text = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        std::string line = std::to_string(logical.x) + "," + std::to_string(logical.y) + " " +
                           std::to_string(logical.width) + "x" + std::to_string(logical.height) +
                           " baseline " + std::to_string(pango_layout_iter_get_baseline(iter)) +
                           ":";
        for (GSList* r = pango_layout_iter_get_line_readonly(iter)->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            line += " [";
            if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) {
                line += "[…]";
            } else {
                line += text.substr(static_cast<std::size_t>(run->item->offset),
                                    static_cast<std::size_t>(run->item->length));
            }
            line += "] " + std::to_string(run->glyphs->num_glyphs) + " glyphs " +
                    std::to_string(pango_glyph_string_get_width(run->glyphs));
        }
        lines.push_back(std::move(line));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return lines;
}

TextMetrics metricsOf(PangoLayout* layout, std::optional<double> wrapWidth, bool cut) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    TextMetrics metrics;
    metrics.width = static_cast<double>(logical.width) / PANGO_SCALE;
    if (wrapWidth) {
        metrics.width = std::min(metrics.width, *wrapWidth);
    }
    metrics.height = static_cast<double>(logical.height) / PANGO_SCALE;
    metrics.firstBaseline =
        static_cast<double>(pango_layout_get_baseline(layout) - logical.y) / PANGO_SCALE;
    metrics.lines = pango_layout_get_line_count(layout);
    metrics.truncated = cut;
    return metrics;
}

// The shaper sets only the start of a long text: the lines, the cut and the metrics are
// exactly those of the whole text set, at every line limit and width.
TEST(TextCutTest, TheStartOfALongTextIsSetAsTheWholeText) {
    struct Case {
        const char* what;
        std::string text;
        bool unwrappedToo;    // its shown lines are short enough to set unwrapped in full
        bool setsAll = false; // what it shows depends on all of it (one grapheme, no widths)
    };
    const Case cases[] = {
        {"many lines", "Call the printer" + repeated("\nx", 400), true},
        {"many lines after long ones",
         repeated("Send the launch checklist to everyone on the team\n", 3) +
             repeated("and more\n", 400),
         true},
        {"many empty lines", "Title" + repeated("\n", 1000) + "end", true},
        {"CR LF and paragraph separators", repeated("one\r\ntwo\u2029three\r", 150), true},
        {"a long line", repeated("lorem ipsum dolor sit amet ", 250), false},
        {"a long word", repeated("x", 6000), false},
        {"a long word after a short one", "Call " + repeated("schifffahrt", 500), false},
        {"many emoji", "Party " + repeated("\U0001F389", 1500), false},
        {"emoji alone", repeated("\U0001F389\U0001F1EF\U0001F1F5", 500), false},
        {"combining marks", repeated("e\u0301\u0323o\u0308 ", 600), false},
        {"one letter under many marks", "a" + repeated("\u0301", 1500) + " and more words", false,
         true},
        {"a long run of spaces", "word" + repeated(" ", 6000) + "tail words here", false},
        {"characters of no width", "a" + repeated("\u200B", 1200) + "b c d e f", false, true},
        {"Arabic", repeated("مراجعة العقد مع محمد ", 200), false},
        {"Latin, Arabic and numbers", repeated("Call محمد about 3 items at 10:30, ", 150), false},
        {"Hebrew then numbers", "תזכורת" + repeated(" 1 2 3", 1000) + " end", false},
        {"Hebrew then signs that a far letter sets", "Call תזכורת" + repeated(" !", 1500) + " דנה",
         false, true},
        {"numbers alone", repeated("1234567890 ", 600), false},
        {"emoji, then a right-to-left letter", repeated("\U0001F389", 1500) + "محمد", false},
        {"Japanese", repeated("会議の準備をする", 300), false},
    };
    TextShaper shaper;
    GraphemeBreaks breaks;
    // The shaper's contexts: the interface's, and for a person's text with a strong letter one
    // whose paragraphs take their own first strong letter's direction.
    PangoContext* interface = createShapingContext();
    PangoContext* own = createShapingContext();
    pango_context_set_base_dir(own, PANGO_DIRECTION_NEUTRAL);
    const auto hasStrongLetter = [](std::string_view text) {
        return text.find_first_not_of("0123456789 ,.:!\n\r") != std::string_view::npos &&
               !text.starts_with("\U0001F389");
    };
    for (const Case& c : cases) {
        for (const views::TextOrigin origin :
             {views::TextOrigin::interface, views::TextOrigin::person}) {
            for (int lines : {1, 2}) {
                TextStyle title = style(c.text, lines);
                title.origin = origin;
                std::vector<std::optional<double>> widths{60.0, 137.25, 364.0};
                if (c.unwrappedToo) {
                    widths.push_back(std::nullopt);
                }
                for (const std::optional<double>& width : widths) {
                    const std::string where =
                        std::string(c.what) +
                        (origin == views::TextOrigin::person ? ", own," : "") + " on " +
                        std::to_string(lines) + " lines at " +
                        (width ? std::to_string(*width) : "no width");
                    const bool ownDirection =
                        origin == views::TextOrigin::person && hasStrongLetter(c.text);
                    PangoLayout* whole = pango_layout_new(ownDirection ? own : interface);
                    const detail::CutOutcome set =
                        detail::setCutText(whole, title, width, kInterfaceDirection, breaks,
                                           detail::TextExtent::whole);
                    PangoLayout* bounded = shaper.drawingLayout(title, width);
                    ASSERT_TRUE(bounded) << where;
                    if (!c.setsAll) {
                        EXPECT_LT(std::string_view(pango_layout_get_text(bounded)).size(),
                                  c.text.size() / 4)
                            << where;
                    }
                    EXPECT_EQ(describe(bounded), describe(whole)) << where;
                    EXPECT_EQ(shaper.measure(title, width), metricsOf(whole, width, set.cut))
                        << where;
                    g_object_unref(bounded);
                    g_object_unref(whole);
                }
            }
        }
    }
    g_object_unref(interface);
    g_object_unref(own);
}

// A text without a line limit is set whole up to the shaper's most lines, and past them is cut
// there with an ellipsis; unwrapped, a text past the shaper's limits is cut too, and that cut
// answers no wrap width.
TEST(TextCutTest, TextsWithoutALineLimitStopAtTheShapersLimits) {
    TextShaper shaper;
    const TextStyle sixty = style(repeated("Line\n", 59) + "Line", std::nullopt);
    const TextMetrics shown = shaper.measure(sixty, 200);
    EXPECT_EQ(shown.lines, 60);
    EXPECT_FALSE(shown.truncated);

    const TextStyle endless = style(repeated("Line\n", 100000), std::nullopt);
    const TextMetrics cut = shaper.measure(endless, 200);
    EXPECT_EQ(cut.lines, 64);
    EXPECT_TRUE(cut.truncated);
    EXPECT_NEAR(cut.height, shown.height / 60 * 64, 0.01);
    PangoLayout* layout = shaper.drawingLayout(endless, 200);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(std::string_view(pango_layout_get_text(layout)).ends_with("Line\u2026"));
    g_object_unref(layout);

    // Unwrapped, narrow letters are kept until their line is wider than any widget offers.
    const TextMetrics narrow = shaper.measure(style(repeated("il", 5000), 1), std::nullopt);
    EXPECT_TRUE(narrow.truncated);
    EXPECT_GT(narrow.width, 512);

    // A megabyte on one line: Pango's widths would overflow its units (to nothing at all).
    // Cut at the shaper's limits, the unwrapped line serves no wrap width, however wide.
    for (const std::optional<int> lines : {std::optional<int>(), std::optional<int>(2)}) {
        const TextStyle huge = style(repeated("lorem ipsum ", 90000), lines);
        const TextMetrics unwrapped = shaper.measure(huge, std::nullopt);
        EXPECT_TRUE(unwrapped.truncated);
        EXPECT_EQ(unwrapped.lines, 1);
        EXPECT_GT(unwrapped.width, 512); // wider than the widest widget
        for (const double width : {200.0, unwrapped.width + 100}) {
            const TextMetrics wrapped = shaper.measure(huge, width);
            EXPECT_TRUE(wrapped.truncated);
            EXPECT_LE(wrapped.width, width);
            EXPECT_GE(wrapped.lines, 2);
            EXPECT_LE(wrapped.lines, lines ? 2 : 64);
        }
        EXPECT_EQ(shaper.measure(huge, 200).lines, lines ? 2 : 64);
        PangoLayout* one = shaper.drawingLayout(huge, std::nullopt);
        PangoLayout* wide = shaper.drawingLayout(huge, unwrapped.width + 100);
        EXPECT_NE(one, wide);
        g_object_unref(one);
        g_object_unref(wide);
    }
}

} // namespace
} // namespace host
