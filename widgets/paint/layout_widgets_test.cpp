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

// A count keeps one line and stays inside the widget whatever its size: it shrinks first
// (down to half its size) and is cut with an ellipsis only after that; nothing else the
// widget draws is pushed out either.
TEST_F(WidgetBoundsTest, CountsOfAnySizeStayOnOneLineInsideTheWidget) {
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
    struct Count {
        std::int64_t value;
        bool shrinks;
        bool cut;
    };
    const Count counts[] = {{1, false, false},
                            {10000, true, false},
                            {std::numeric_limits<std::int64_t>::max(), true, true}};
    for (const Count& count : counts) {
        model::WidgetSnapshot snap = timeline::sampleSnapshot(test::fixedNow());
        snap.todosOpen = count.value;
        snap.sort.total = count.value;
        for (const Kind& k : kinds) {
            const Drawn& d = draw(k.kind, k.family, snap);
            const std::string label = std::string(k.kind) + " " +
                                      std::string(familyName(k.family)) + " " +
                                      std::to_string(count.value);
            const Rect widget{0, 0, d.layout.size.width, d.layout.size.height};
            for (const PaintCommand& command : d.paint.commands) {
                EXPECT_TRUE(inside(boundsOf(command), widget)) << label;
            }
            if (!k.bigCount) {
                continue;
            }
            const LayoutNode* node = textNode(d.layout.root, std::to_string(count.value));
            ASSERT_TRUE(node) << label;
            EXPECT_TRUE(inside(node->frame, d.layout.contentRect)) << label;
            EXPECT_EQ(node->text->metrics.lines, 1) << label;
            EXPECT_EQ(node->text->metrics.truncated, count.cut) << label;
            const double size = node->text->style.font.size;
            if (count.shrinks) {
                EXPECT_LT(size, 32) << label;
                EXPECT_GE(size, 16) << label;
            } else {
                EXPECT_EQ(size, 32) << label;
            }
        }
    }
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
