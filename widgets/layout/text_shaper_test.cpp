#include "widgets/layout/text_shaper.h"

#include <gtest/gtest.h>

#include <hb.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace host {
namespace {

TextStyle style(std::string_view text, double size, views::FontWeight weight) {
    TextStyle s;
    s.text = std::string(text);
    s.font = {size, weight, false};
    return s;
}

// What Pango drew a text with: the family of every run, in visual order, and how many glyphs
// no font had (drawn as boxes).
struct Drawn {
    std::vector<std::string> families;
    int unknownGlyphs = 0;
};

Drawn drawnWith(TextShaper& shaper, const TextStyle& s) {
    Drawn drawn;
    PangoLayout* layout = shaper.drawingLayout(s, {});
    if (!layout) {
        return drawn;
    }
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) {
            continue;
        }
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                ++drawn.unknownGlyphs;
            }
        }
        PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
        drawn.families.emplace_back(pango_font_description_get_family(used));
        pango_font_description_free(used);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    return drawn;
}

// Every script a title may come in has a font (no box), Inter keeps what it has, and the
// scripts Inter lacks come from the Noto families rather than whatever else is installed.
TEST(TextShaperTest, EveryScriptFindsAFontWithInterFirst) {
    struct Case {
        const char* script;
        const char* text;
        const char* family; // of every run
    };
    const Case cases[] = {
        {"Latin, Greek, Cyrillic", "Zoë’s café · Ελληνικά · Кириллица – 4 OPEN…", "Inter"},
        {"combining marks", "e\u0301\u0301 a\u0308\u0304 o\u0323", "Inter"},
        {"Japanese", "会議の準備をする", "Noto Sans CJK JP"},
        {"Chinese", "會議準備", "Noto Sans CJK JP"},
        {"Korean", "회의 준비", "Noto Sans CJK JP"},
        {"Arabic", "مراجعة العقد", "Noto Sans Arabic"},
        {"Hebrew", "תזכורת לפגישה", "Noto Sans Hebrew"},
        {"Devanagari", "बैठक की तैयारी", "Noto Sans Devanagari"},
        {"Thai", "ประชุมทีมวันพุธ", "Noto Sans Thai"},
        {"emoji", "🎉👍🏽👩‍💻🇯🇵❤️1️⃣", "Noto Color Emoji"},
        {"symbols", "☺", "Noto Sans Symbols"},
    };
    TextShaper shaper;
    for (const Case& c : cases) {
        for (views::FontWeight weight : {views::FontWeight::regular, views::FontWeight::bold}) {
            const Drawn drawn = drawnWith(shaper, style(c.text, 12.5, weight));
            EXPECT_EQ(drawn.unknownGlyphs, 0) << c.script;
            ASSERT_FALSE(drawn.families.empty()) << c.script;
            for (const std::string& family : drawn.families) {
                EXPECT_EQ(family, c.family) << c.script;
            }
        }
    }
}

// A line keeps the height of Inter's line whatever script it is in: fallback fonts' own lines
// are up to twice as tall (Arabic's), and a list of such titles would leave its widget. A line
// of letters from several fonts may be a little taller (each font's line is centred on its
// own letters), never by a tenth.
TEST(TextShaperTest, LinesInEveryScriptKeepInterLineHeight) {
    const char* texts[] = {
        "会議の準備をする",       "مراجعة العقد", "תזכורת לפגישה",
        "बैठक की तैयारी",           "ประชุมทีมวันพุธ",  "🎉👍🏽👩‍💻🇯🇵",
        "Call محمد about item 0", "Zoë ☺ 会議"};
    TextShaper shaper;
    for (double size : {10.5, 12.5, 17.0}) {
        const double latin =
            shaper
                .measure(style("Send the launch checklist", size, views::FontWeight::medium),
                         std::nullopt)
                .height;
        for (const char* text : texts) {
            const TextMetrics one =
                shaper.measure(style(text, size, views::FontWeight::medium), std::nullopt);
            EXPECT_NEAR(one.height, latin, latin * 0.1) << text << " at " << size;
            TextStyle twoLines =
                style(std::string(text) + "\n" + text, size, views::FontWeight::medium);
            EXPECT_NEAR(shaper.measure(twoLines, std::nullopt).height, 2 * latin, latin * 0.2)
                << text << " on two lines at " << size;
        }
    }
}

// Digits are emoji too (as keycap bases), and a family list that names the emoji font would
// draw them from it: only stretches shown as pictures go to the emoji font.
TEST(TextShaperTest, OnlyEmojiShownAsPicturesTakeTheEmojiFont) {
    TextShaper shaper;
    const Drawn drawn =
        drawnWith(shaper, style("4 open ❤️ 2 ☺ © #1", 12, views::FontWeight::semibold));
    EXPECT_EQ(drawn.unknownGlyphs, 0);
    EXPECT_EQ(drawn.families, (std::vector<std::string>{"Inter", "Noto Color Emoji", "Inter",
                                                        "Noto Sans Symbols", "Inter"}));
}

// The runs of each line of a text, in visual order (left to right): their text and whether
// they run right to left.
struct VisualRun {
    std::string text;
    bool rightToLeft;
    bool operator==(const VisualRun&) const = default;
};
std::vector<std::vector<VisualRun>> visualRuns(PangoLayout* layout) {
    std::vector<std::vector<VisualRun>> lines;
    const char* text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        lines.emplace_back();
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            lines.back().push_back(
                {std::string(text + run->item->offset, static_cast<std::size_t>(run->item->length)),
                 (run->item->analysis.level % 2) == 1});
        }
    }
    return lines;
}

// A line the widget composes runs left to right (its interface is English) whatever letter
// it starts with: a right-to-left name put in keeps its own order inside, and the template
// keeps its order around it. Isolated, two right-to-left names stay in the template's order;
// without the isolates they would merge into one right-to-left run and swap places.
TEST(TextShaperTest, ComposedLinesKeepTheInterfacesDirectionAndTheTemplatesOrder) {
    TextShaper shaper;
    PangoLayout* layout = shaper.drawingLayout(
        style("محمد علي, 田中 太郎 and 2 more", 11, views::FontWeight::regular), {});
    ASSERT_TRUE(layout);
    auto lines = visualRuns(layout);
    g_object_unref(layout);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_GE(lines[0].size(), 2u);
    EXPECT_EQ(lines[0].front(), (VisualRun{"محمد علي", true}));
    EXPECT_FALSE(lines[0].back().rightToLeft);
    EXPECT_NE(lines[0].back().text.find("and 2 more"), std::string::npos);

    // The names of the sort widget's names line, each isolated.
    const std::string isolatedNames = "\u2068محمد علي\u2069, \u2068سارة\u2069 and 3\u00a0more";
    layout = shaper.drawingLayout(style(isolatedNames, 11, views::FontWeight::regular), {});
    ASSERT_TRUE(layout);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
    lines = visualRuns(layout);
    g_object_unref(layout);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> rightToLeft;
    for (const VisualRun& run : lines[0]) {
        if (run.rightToLeft) {
            rightToLeft.push_back(run.text);
        }
    }
    EXPECT_EQ(rightToLeft, (std::vector<std::string>{"محمد علي", "سارة"}));
    // Without them, the second name comes first.
    layout = shaper.drawingLayout(
        style("محمد علي, سارة and 3 more", 11, views::FontWeight::regular), {});
    ASSERT_TRUE(layout);
    EXPECT_EQ(visualRuns(layout)[0].front(), (VisualRun{"سارة", true}));
    g_object_unref(layout);

    // A right-to-left shaper puts the same name at the right end.
    TextShaper rtl(ParagraphDirection::rightToLeft);
    layout = rtl.drawingLayout(
        style("محمد علي, 田中 太郎 and 2 more", 11, views::FontWeight::regular), {});
    ASSERT_TRUE(layout);
    EXPECT_EQ(visualRuns(layout)[0].back(), (VisualRun{"محمد علي", true}));
    g_object_unref(layout);
}

// How Pango set each paragraph of a text: its lines' resolved directions, and the embedding
// level of each run in visual order with the run's text.
struct SetLine {
    bool rightToLeft = false;
    std::vector<std::pair<std::string, int>> runs; // text, level
};
std::vector<SetLine> setLines(PangoLayout* layout) {
    std::vector<SetLine> out;
    const char* text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const auto* line = static_cast<PangoLayoutLine*>(l->data);
        SetLine& set = out.emplace_back();
        set.rightToLeft = line->resolved_dir == PANGO_DIRECTION_RTL;
        for (GSList* r = line->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            set.runs.emplace_back(
                std::string(text + run->item->offset, static_cast<std::size_t>(run->item->length)),
                run->item->analysis.level);
        }
    }
    return out;
}

// A person's own text takes the direction of its first strong letter, paragraph by paragraph,
// as the home platform's text does: an Arabic title holding a Latin name and numbers reads in
// its own phrase order. A text with no strong letter runs in the interface's direction. The
// same words composed by the widget run left to right.
TEST(TextShaperTest, APersonsTextTakesTheDirectionOfItsFirstStrongLetter) {
    struct Case {
        const char* what;
        const char* text;
        bool rightToLeft;
        // The run that comes first from the left, and its embedding level (odd: right to
        // left).
        const char* leftmost;
        int leftmostLevel;
    };
    const Case cases[] = {
        {"Latin", "Send the launch checklist", false, "Send the launch checklist", 0},
        {"Latin holding Arabic", "Call محمد about item 10", false, "Call ", 0},
        {"Arabic first, with Latin and digits", "مراجعة 3 ملفات من Google Drive قبل 10:30", true,
         "10:30", 2},
        {"Hebrew with a trailing number", "פגישה עם דנה 2", true, "2", 2},
        {"emoji first, then Arabic", "🎉 حفلة الفريق", true, " حفلة الفريق", 1},
        {"emoji first, then Latin", "🎉 Team lunch", false, "🎉", 0},
        {"no strong letter", "12:30 – 13:00", false, "12:30 – 13:00", 0},
    };
    TextShaper shaper;
    for (const Case& c : cases) {
        TextStyle title = style(c.text, 12.5, views::FontWeight::medium);
        title.origin = views::TextOrigin::person;
        PangoLayout* layout = shaper.drawingLayout(title, {});
        ASSERT_TRUE(layout) << c.what;
        const std::vector<SetLine> lines = setLines(layout);
        g_object_unref(layout);
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0].rightToLeft, c.rightToLeft) << c.what;
        ASSERT_FALSE(lines[0].runs.empty()) << c.what;
        EXPECT_EQ(lines[0].runs.front(), std::make_pair(std::string(c.leftmost), c.leftmostLevel))
            << c.what;

        // The widget's own line with the same words runs left to right.
        title.origin = views::TextOrigin::interface;
        layout = shaper.drawingLayout(title, {});
        ASSERT_TRUE(layout) << c.what;
        EXPECT_FALSE(setLines(layout)[0].rightToLeft) << c.what;
        g_object_unref(layout);
    }

    // Each paragraph of a text with line breaks takes its own first strong letter's
    // direction; one with none takes that of the paragraph before it.
    TextStyle paragraphs =
        style("مراجعة العقد\n12:30\nSend it\n12:30", 12.5, views::FontWeight::medium);
    paragraphs.origin = views::TextOrigin::person;
    PangoLayout* layout = shaper.drawingLayout(paragraphs, {});
    ASSERT_TRUE(layout);
    const std::vector<SetLine> lines = setLines(layout);
    g_object_unref(layout);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].rightToLeft);
    EXPECT_TRUE(lines[1].rightToLeft);
    EXPECT_FALSE(lines[2].rightToLeft);
    EXPECT_FALSE(lines[3].rightToLeft);
}

// Whatever direction its paragraph runs in, every line of a person's text starts at the
// widget's leading (left) edge: a wrapped right-to-left title, and a text whose paragraphs run
// in both directions. (Pango would otherwise align a right-to-left paragraph of a left-to-right
// layout to the right.)
TEST(TextShaperTest, EveryLineOfAPersonsTextAlignsToTheLeadingEdge) {
    struct Case {
        const char* text;
        int lineLimit;
        std::vector<bool> rightToLeft; // per line
    };
    const Case cases[] = {
        {"محمد علي: مراجعة الميزانية السنوية", 2, {true, true}},
        {"مراجعة العقد\nSend it back\nתזכורת", 3, {true, false, true}},
        {"Send the contract\nمراجعة العقد", 2, {false, true}},
    };
    constexpr double kWidth = 110;
    TextShaper shaper;
    for (const Case& c : cases) {
        TextStyle title = style(c.text, 12.5, views::FontWeight::semibold);
        title.lineLimit = c.lineLimit;
        title.origin = views::TextOrigin::person;
        PangoLayout* layout = shaper.drawingLayout(title, kWidth);
        ASSERT_TRUE(layout) << c.text;
        std::vector<bool> directions;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            EXPECT_EQ(logical.x, 0) << c.text;
            EXPECT_LT(logical.width, kWidth * PANGO_SCALE) << c.text;
            directions.push_back(pango_layout_iter_get_line_readonly(iter)->resolved_dir ==
                                 PANGO_DIRECTION_RTL);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        g_object_unref(layout);
        EXPECT_EQ(directions, c.rightToLeft) << c.text;
    }
}

// What a layout shows: its text up to an ellipsis run, then the ellipsis.
std::string shown(PangoLayout* layout) {
    const std::string text = pango_layout_get_text(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) {
                return text.substr(0, static_cast<std::size_t>(run->item->offset)) + "\u2026";
            }
        }
    }
    return text;
}

// Cut at any width, a label never keeps a space before its ellipsis.
TEST(TextShaperTest, NoSpaceBeforeTheEllipsis) {
    TextShaper shaper;
    for (int lines : {1, 2}) {
        TextStyle label = style("Alexandria Octavia  Montgomery of Wolfeschlegelstein", 12.5,
                                views::FontWeight::medium);
        label.lineLimit = lines;
        int trimmed = 0;
        for (double width = 40; width < 200; width += 0.5) {
            PangoLayout* layout = shaper.drawingLayout(label, width);
            ASSERT_TRUE(layout);
            const std::string text = shown(layout);
            g_object_unref(layout);
            EXPECT_EQ(text.find(" \u2026"), std::string::npos) << text << " at " << width;
            if (text == "Alexandria Octavia\u2026") {
                ++trimmed;
            }
            const TextMetrics metrics = shaper.measure(label, width);
            EXPECT_LE(metrics.width, width);
            EXPECT_LE(metrics.lines, lines);
        }
        if (lines == 1) {
            EXPECT_GT(trimmed, 0); // the widths where Pango kept the spaces were met
        }
    }
}

// A word too long for its line breaks between two letters with nothing added: every letter is
// shown once, in order, and no line ends in a hyphen ("Donaudampfsc-" / "hifffahrts").
TEST(TextShaperTest, ALongWordBreaksWithoutAHyphen) {
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitänswitwenrente";
    TextShaper shaper;
    for (const std::optional<int> limit : {std::optional<int>(), std::optional<int>(8)}) {
        for (double width : {60.0, 97.5, 140.0}) {
            TextStyle title = style(word, 12.5, views::FontWeight::medium);
            title.lineLimit = limit;
            PangoLayout* layout = shaper.drawingLayout(title, width);
            ASSERT_TRUE(layout);
            EXPECT_GE(pango_layout_get_line_count(layout), 2) << width;
            std::string shownText;
            int hyphens = 0;
            for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
                const auto* line = static_cast<PangoLayoutLine*>(l->data);
                shownText.append(pango_layout_get_text(layout) + line->start_index,
                                 static_cast<std::size_t>(line->length));
                for (GSList* r = line->runs; r; r = r->next) {
                    const auto* run = static_cast<PangoGlyphItem*>(r->data);
                    // Pango inserts U+2010 where the font has it, else a hyphen-minus.
                    hb_font_t* font = pango_font_get_hb_font(run->item->analysis.font);
                    hb_codepoint_t hyphen = 0;
                    hb_codepoint_t minus = 0;
                    hb_font_get_nominal_glyph(font, 0x2010, &hyphen);
                    hb_font_get_nominal_glyph(font, '-', &minus);
                    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                        const PangoGlyph glyph = run->glyphs->glyphs[i].glyph;
                        hyphens += glyph == hyphen || glyph == minus ? 1 : 0;
                    }
                }
            }
            g_object_unref(layout);
            EXPECT_EQ(hyphens, 0) << width;
            EXPECT_EQ(shownText, word) << width;
        }
    }
    // A break at a soft hyphen shows a hyphen still, as the home platform shows one.
    TextStyle soft =
        style("Call the Donau\u00ADdampfschiff today", 12.5, views::FontWeight::medium);
    PangoLayout* layout = shaper.drawingLayout(soft, 110);
    ASSERT_TRUE(layout);
    const PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    ASSERT_TRUE(first && pango_layout_get_line_count(layout) >= 2);
    EXPECT_TRUE(std::string_view(pango_layout_get_text(layout) + first->start_index,
                                 static_cast<std::size_t>(first->length))
                    .ends_with("Donau\u00AD"));
    int glyphs = 0;
    for (GSList* r = first->runs; r; r = r->next) {
        glyphs += static_cast<PangoGlyphItem*>(r->data)->glyphs->num_glyphs;
    }
    // A glyph for each character and one more: the hyphen shown for the soft one.
    EXPECT_EQ(glyphs,
              g_utf8_strlen(pango_layout_get_text(layout) + first->start_index, first->length) + 1);
    g_object_unref(layout);
}

TEST(TextShaperTest, SetsTextInInterAtEachWeight) {
    struct Case {
        views::FontWeight weight;
        int pangoWeight;
    };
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
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        ASSERT_TRUE(line && line->runs);
        const auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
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
    ones.font.monospacedDigits = eights.font.monospacedDigits = true;
    EXPECT_NEAR(shaper.measure(ones, {}).width, shaper.measure(eights, {}).width, 0.01);

    TextStyle plain = style("TO-DOS", 10.5, views::FontWeight::bold);
    TextStyle tracked = plain;
    tracked.tracking = 0.5;
    const double extra = shaper.measure(tracked, {}).width - shaper.measure(plain, {}).width;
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
    EXPECT_NEAR(wrapped.firstBaseline, ideal.firstBaseline, 1e-9);
    // Down to its own width the wrapped text keeps its lines (and its layout); below it, it
    // breaks anew.
    EXPECT_EQ(shaper.measure(title, wrapped.width), wrapped);
    PangoLayout* at100 = shaper.drawingLayout(title, 100);
    PangoLayout* atOwn = shaper.drawingLayout(title, wrapped.width);
    EXPECT_EQ(at100, atOwn);
    g_object_unref(at100);
    g_object_unref(atOwn);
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
}

// An empty text is one empty line: as tall as a line of its font, with its baseline, so that a
// row with an empty title keeps the height of its neighbours. Nothing is drawn for it.
TEST(TextShaperTest, AnEmptyTextKeepsTheHeightOfALine) {
    TextShaper shaper;
    for (double size : {10.5, 12.5, 32.0}) {
        TextStyle empty = style("", size, views::FontWeight::medium);
        const TextMetrics letter =
            shaper.measure(style("x", size, views::FontWeight::medium), std::nullopt);
        for (const std::optional<int> lines : {std::optional<int>(), std::optional<int>(1)}) {
            empty.lineLimit = lines;
            for (const std::optional<double> width :
                 {std::optional<double>(), std::optional<double>(0), std::optional<double>(80)}) {
                const TextMetrics metrics = shaper.measure(empty, width);
                EXPECT_EQ(metrics.width, 0);
                EXPECT_EQ(metrics.height, letter.height) << size;
                EXPECT_EQ(metrics.firstBaseline, letter.firstBaseline) << size;
                EXPECT_EQ(metrics.lines, 1);
                EXPECT_FALSE(metrics.truncated);
                EXPECT_EQ(shaper.drawingLayout(empty, width), nullptr);
            }
        }
    }
}

// A shaper kept for long (a live board's) keeps at most its limit of set texts, and answers
// as before once it has forgotten them.
TEST(TextShaperTest, StaysBoundedPastItsLimitOfSetTexts) {
    TextShaper shaper;
    const TextStyle first = style("Call the printer", 12.5, views::FontWeight::medium);
    const TextMetrics before = shaper.measure(first, 60);
    for (std::size_t i = 0; i < TextShaper::kMaxShapedTexts + 10; ++i) {
        shaper.measure(style("Row " + std::to_string(i), 12.5, views::FontWeight::medium), {});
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
