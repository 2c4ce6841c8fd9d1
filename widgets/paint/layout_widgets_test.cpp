#include "platform/text.h"
#include "platform/text_numbers.h"
#include "widgets/elements/overloaded.h"
#include "widgets/layout/layout.h"
#include "widgets/layout/layout_test_support.h"
#include "widgets/paint/painter.h"
#include "widgets/timeline/sample_snapshot.h"
#include "widgets/views/widget_bundle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <variant>

// Whole widgets laid out and painted from awkward data: where things land, measured.
namespace host {
namespace {

using test::textNode;

class WidgetBoundsTest : public test::FixedZone {
protected:
    // The widget of `kind` for `snap`, laid out and painted; the tree stays alive with it.
    struct Drawn {
        views::WidgetTree tree;
        LayoutTree layout;
        PaintList paint;
    };
    const Drawn& draw(std::string_view kind, WidgetFamily family,
                      const model::WidgetSnapshot& snap) {
        Drawn& d = drawn_.emplace_back();
        d.tree = views::widgetOfKind(kind)->view(timeline::Entry{test::fixedNow(), snap}, family);
        d.layout = layoutWidget(d.tree, family, caches_);
        d.paint = paintWidget(d.layout, Appearance::light);
        return d;
    }

    LayoutCaches caches_;

private:
    std::deque<Drawn> drawn_;
};

Rect boundsOf(const PaintCommand& command) {
    return std::visit(views::Overloaded{[](const FillShape& c) { return c.rect; },
                                        [](const StrokeShape& c) { return c.rect; },
                                        [](const DrawText& c) { return c.frame; }},
                      command);
}

bool inside(const Rect& inner, const Rect& outer) {
    constexpr double kSlack = 0.01;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.maxX() <= outer.maxX() + kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

bool holdsDigit(std::string_view s) {
    return s.find_first_of("0123456789") != std::string_view::npos;
}

// A count is never cut, whatever its size, in every widget that shows one: the big count
// shrinks down to half its size, past that it shows in the locale's short compact form
// ("1.2M"), which shrinks as far as it must; the sort widget's names line shows its count
// whole, in full or compact, however long the names before it. No text holding a number is
// cut, each count shows whole in its widget, the big count's frame is as wide as its glyphs
// (no gap before the word after it), and nothing leaves the widget.
TEST_F(WidgetBoundsTest, CountsOfAnySizeAreNeverCut) {
    struct Kind {
        std::string_view kind;
        WidgetFamily family;
        bool bigCount;
    };
    const Kind kinds[] = {
        {"app.tavlin.todos", WidgetFamily::systemSmall, true},
        {"app.tavlin.todos", WidgetFamily::systemMedium, false},
        {"app.tavlin.todos", WidgetFamily::systemLarge, false},
        {"app.tavlin.sort", WidgetFamily::systemSmall, true},
        {"app.tavlin.sort", WidgetFamily::systemMedium, false},
    };
    enum class Big { full, atLeastHalf, shrunk, compact, either };
    struct Count {
        std::int64_t value;
        Big big; // how the big count shows
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const Count counts[] = {
        {1, Big::full},           {999, Big::full},
        {1000, Big::full},        {12345, Big::atLeastHalf},
        {1234567, Big::shrunk},   {12345678, Big::shrunk},
        {123456789, Big::either}, {9'200'000'000'000, Big::compact},
        {kMax - 1, Big::compact}, {kMax, Big::compact},
    };
    const std::vector<std::string> shortNames = {"Ana", "Ben"};
    const std::vector<std::string> longNames = {"Alexandria Octavia Montgomery",
                                                "Bartholomew Wolfeschlegelstein"};
    TextShaper shaper;
    for (const Count& count : counts) {
        const std::string digits = std::to_string(count.value);
        const std::string compact = platform::compactCount(count.value);
        for (const auto* names : {&shortNames, &longNames}) {
            model::WidgetSnapshot snap = timeline::sampleSnapshot(test::fixedNow());
            snap.todosOpen = count.value;
            snap.sort.total = count.value;
            snap.sort.rows.resize(2, snap.sort.rows.front());
            for (std::size_t i = 0; i < 2; ++i) {
                snap.sort.rows[i].label = (*names)[i];
                snap.sort.rows[i].key = "k" + std::to_string(i);
            }
            for (const Kind& k : kinds) {
                const Drawn& d = draw(k.kind, k.family, snap);
                const std::string label = std::string(k.kind) + " " +
                                          std::string(familyName(k.family)) + " " + digits + " " +
                                          names->front();
                const Rect widget{0, 0, d.layout.size.width, d.layout.size.height};
                for (const PaintCommand& command : d.paint.commands) {
                    EXPECT_TRUE(inside(boundsOf(command), widget)) << label;
                }
                // The snapshot's own count, less the rows or names shown beside it, shows too;
                // every number the widget shows is whole.
                bool shown = false;
                test::walk(d.layout.root, [&](const LayoutNode& node) {
                    if (!node.text || !holdsDigit(node.text->style.text)) {
                        return;
                    }
                    EXPECT_FALSE(node.text->metrics.truncated)
                        << label << ": " << node.text->style.text;
                    const std::string& text = node.text->style.text;
                    shown = shown ||
                            text.find(digits.substr(0, digits.size() - 1)) != std::string::npos ||
                            text.find(compact.substr(0, compact.size() - 1)) != std::string::npos;
                });
                EXPECT_TRUE(shown) << label;
                if (!k.bigCount) {
                    continue;
                }
                const LayoutNode* full = textNode(d.layout.root, digits);
                const LayoutNode* shorter =
                    compact == digits ? nullptr : textNode(d.layout.root, compact);
                ASSERT_TRUE(full || shorter) << label;
                const LayoutNode* node = full ? full : shorter;
                EXPECT_EQ(node->text->metrics.lines, 1) << label;
                EXPECT_TRUE(inside(node->frame, d.layout.contentRect)) << label;
                EXPECT_NEAR(node->frame.width, shaper.measure(node->text->style, {}).width, 0.01)
                    << label;
                const double size = node->text->style.font.size;
                switch (count.big) {
                case Big::full:
                    EXPECT_TRUE(full) << label;
                    EXPECT_EQ(size, 32) << label;
                    break;
                case Big::atLeastHalf:
                    EXPECT_TRUE(full) << label;
                    EXPECT_GE(size, 16) << label;
                    break;
                case Big::shrunk:
                    EXPECT_TRUE(full) << label;
                    EXPECT_LT(size, 32) << label;
                    EXPECT_GE(size, 16) << label;
                    break;
                case Big::compact:
                    EXPECT_TRUE(shorter) << label;
                    break;
                case Big::either:
                    EXPECT_GE(full ? size : 16, 16) << label;
                    break;
                }
            }
        }
    }
}

// A whitespace-only title, project or chat label leaves no trace of the line it would have
// been joined into: no stray " · " after a blank project, no names line indented by a blank
// label.
TEST_F(WidgetBoundsTest, BlankNamesLeaveNoStrayMarks) {
    model::WidgetSnapshot snap = timeline::sampleSnapshot(test::fixedNow());
    snap.todos.front().title = "   ";
    snap.todos.front().project = "  ";
    snap.todos.front().from = "Slack";
    snap.sort.total = 3;
    snap.sort.rows.resize(2, snap.sort.rows.front());
    snap.sort.rows[0].label = "   ";
    snap.sort.rows[1].label = "Ben";
    snap.sort.rows[1].key = "b";
    const Drawn& large = draw("app.tavlin.todos", WidgetFamily::systemLarge, snap);
    test::walk(large.layout.root, [&](const LayoutNode& node) {
        if (!node.text) {
            return;
        }
        const std::string& text = node.text->style.text;
        const std::size_t dot = text.find("\u00b7");
        if (dot != std::string::npos) {
            EXPECT_FALSE(platform::trimmedWhiteSpace(text.substr(0, dot)).empty()) << text;
        }
    });
    EXPECT_TRUE(textNode(large.layout.root, "\u2068Slack\u2069"));
    const Drawn& sort = draw("app.tavlin.sort", WidgetFamily::systemSmall, snap);
    const LayoutNode* line = textNode(sort.layout.root, "\u2068Ben\u2069 and 2\u00a0more");
    ASSERT_TRUE(line);
    // The line starts at the leading margin, as the heading above it does.
    EXPECT_NEAR(line->frame.x, kDefaultContentMargin, 0.01);
}

// Every small widget starts at the 16-point margin, whatever its texts: the leftmost thing
// it paints (the background aside) lies on it.
TEST_F(WidgetBoundsTest, SmallWidgetsStartAtTheLeadingMargin) {
    const std::string titles[] = {"Standup", "Pricing follow-up",
                                  "Quarterly planning review with the whole leadership team"};
    for (std::string_view kind : {"app.tavlin.todos", "app.tavlin.meetings", "app.tavlin.sort"}) {
        for (const std::string& title : titles) {
            model::WidgetSnapshot snap = timeline::sampleSnapshot(test::fixedNow());
            for (auto& meeting : snap.meetings) {
                meeting.title = title;
            }
            for (auto& todo : snap.todos) {
                todo.title = title;
            }
            const Drawn& d = draw(kind, WidgetFamily::systemSmall, snap);
            double left = d.layout.size.width;
            for (std::size_t i = 1; i < d.paint.commands.size(); ++i) {
                left = std::min(left, boundsOf(d.paint.commands[i]).x);
            }
            EXPECT_NEAR(left, kDefaultContentMargin, 0.01) << kind << " with " << title;
        }
    }
}

} // namespace
} // namespace host
