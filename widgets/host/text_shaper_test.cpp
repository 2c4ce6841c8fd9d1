/*
 * Checks the shaper's numbers against the fonts Pango really picks and against each other:
 * weights, digit widths, tracking, wrapping, limits and the bound on kept texts. The tests shape
 * real text, so Inter has to be available to Pango in all five weights. Most expectations compare
 * two measurements instead of naming a size, which leaves them independent of the font's exact
 * advances.
 */
#include "widgets/host/text_shaper.h"

#include <gtest/gtest.h>

#include <pango/pangocairo.h>

namespace host {
namespace {

// The rest of the style keeps its defaults: no tracking, no line limit, leading alignment. Tests
// change those fields on the returned copy.
TextStyle style(std::string_view text, double size, views::FontWeight weight) {
    TextStyle s;
    s.text = std::string(text);
    s.font = {size, weight, false};
    return s;
}

TEST(TextShaperTest, SetsTextInInterAtEachWeight) {
    struct Case {
        views::FontWeight weight;
        int pangoWeight;
    };
    // The order from light to bold matters, because the loop expects each width to exceed the one
    // before.
    const Case cases[] = {{views::FontWeight::light, 300},
                          {views::FontWeight::regular, 400},
                          {views::FontWeight::medium, 500},
                          {views::FontWeight::semibold, 600},
                          {views::FontWeight::bold, 700}};
    TextShaper shaper;
    double lastWidth = 0;
    for (const Case& c : cases) {
        PangoLayout* layout = shaper.drawingLayout(style("Tavlin 2026", 20, c.weight), {});
        ASSERT_TRUE(layout);
        // The line and its runs belong to the layout, so the layout is released only after they
        // have been read.
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        ASSERT_TRUE(line && line->runs);
        const auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
        // Asks the font that shaped the run, not the description that was requested: had Pango
        // fallen back to another family, only this would show it. The description is a new one,
        // freed below once its family string has been compared.
        PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
        EXPECT_STREQ(pango_font_description_get_family(used), "Inter");
        EXPECT_EQ(static_cast<int>(pango_font_description_get_weight(used)), c.pangoWeight);
        pango_font_description_free(used);
        g_object_unref(layout);
        // Heavier weights of Inter are wider.
        const double width = shaper.measure(style("Tavlin 2026", 20, c.weight), {}).width;
        EXPECT_GT(width, lastWidth);
        lastWidth = width;
    }
}

TEST(TextShaperTest, EqualWidthDigitsAndTrackingChangeTheAdvance) {
    TextShaper shaper;
    TextStyle ones = style("1111", 11, views::FontWeight::semibold);
    TextStyle eights = style("8888", 11, views::FontWeight::semibold);
    EXPECT_LT(shaper.measure(ones, {}).width, shaper.measure(eights, {}).width - 1);
    // The same strings again with one flag changed: the narrow 1 and the wide 8 now take equal
    // room.
    ones.font.monospacedDigits = eights.font.monospacedDigits = true;
    EXPECT_NEAR(shaper.measure(ones, {}).width, shaper.measure(eights, {}).width, 0.01);

    TextStyle plain = style("TO-DOS", 10.5, views::FontWeight::bold);
    TextStyle tracked = plain;
    tracked.tracking = 0.5;
    const double extra = shaper.measure(tracked, {}).width - shaper.measure(plain, {}).width;
    // Six characters at 0.5 points each add 3 points. The tolerance of 0.6 accepts 2.4 to 3.6, so
    // a gap left out after the last character (2.5) still passes.
    EXPECT_NEAR(extra, 6 * 0.5, 0.6);
}

TEST(TextShaperTest, MetricsFollowTheWrapWidthAndLineLimit) {
    TextShaper shaper;
    TextStyle title = style("Reply about the contract before the end of the week", 12.5,
                            views::FontWeight::medium);
    const TextMetrics ideal = shaper.measure(title, {});
    EXPECT_EQ(ideal.lines, 1);
    EXPECT_FALSE(ideal.truncated);
    EXPECT_GT(ideal.firstBaseline, 0);
    EXPECT_LT(ideal.firstBaseline, ideal.height);
    // Wider than needed: the unwrapped answer.
    EXPECT_EQ(shaper.measure(title, ideal.width + 40), ideal);

    const TextMetrics wrapped = shaper.measure(title, 100);
    EXPECT_GT(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 100);
    // Wrapping moves only what follows the first line, so the first baseline stays where it was
    // unwrapped.
    EXPECT_NEAR(wrapped.firstBaseline, ideal.firstBaseline, 1e-9);
    // Down to its own width the wrapped text keeps its lines (and its layout); below it, it
    // breaks anew.
    EXPECT_EQ(shaper.measure(title, wrapped.width), wrapped);
    PangoLayout* at100 = shaper.drawingLayout(title, 100);
    PangoLayout* atOwn = shaper.drawingLayout(title, wrapped.width);
    EXPECT_EQ(at100, atOwn);
    g_object_unref(at100);
    g_object_unref(atOwn);
    // Ten points less than the widest line cannot hold that line, so the text has to break
    // differently, into at least as many lines.
    const TextMetrics narrower = shaper.measure(title, wrapped.width - 10);
    EXPECT_LE(narrower.width, wrapped.width - 10);
    EXPECT_GE(narrower.lines, wrapped.lines);

    title.lineLimit = 1;
    const TextMetrics one = shaper.measure(title, 100);
    EXPECT_EQ(one.lines, 1);
    EXPECT_TRUE(one.truncated);
    EXPECT_NEAR(one.height, ideal.height, 1e-9);
    // A line break in the text counts against the limit even when it is wide enough.
    TextStyle twoLines = style("No more\ntoday", 10.5, views::FontWeight::regular);
    twoLines.lineLimit = 1;
    const TextMetrics cut = shaper.measure(twoLines, 200);
    EXPECT_EQ(cut.lines, 1);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(shaper.measure(style("", 12, views::FontWeight::regular), 50), TextMetrics{});
}

// A shaper kept for long (a live board's) keeps at most its limit of set texts, and answers
// as before once it has forgotten them.
TEST(TextShaperTest, StaysBoundedPastItsLimitOfSetTexts) {
    TextShaper shaper;
    const TextStyle first = style("Call the printer", 12.5, views::FontWeight::medium);
    const TextMetrics before = shaper.measure(first, 60);
    // With the limit at 1024 this measures 1034 different rows after the first text, so the limit
    // is passed inside the loop and the bound is checked on both sides of it.
    for (std::size_t i = 0; i < TextShaper::kMaxShapedTexts + 10; ++i) {
        shaper.measure(style("Row " + std::to_string(i), 12.5, views::FontWeight::medium), {});
        // An assertion, so that a broken bound stops the test at the first row instead of
        // reporting every later one.
        ASSERT_LE(shaper.shapedTexts(), TextShaper::kMaxShapedTexts);
    }
    EXPECT_EQ(shaper.measure(first, 60), before);
    PangoLayout* layout = shaper.drawingLayout(first, 60);
    ASSERT_TRUE(layout);
    EXPECT_EQ(pango_layout_get_line_count(layout), before.lines);
    g_object_unref(layout);
}

} // namespace
} // namespace host
