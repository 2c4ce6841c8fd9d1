#include "widgets/board/placeholder_look.h"

#include <vector>

namespace board {

namespace {

// Without a width the bar stretches across the space it is given; the height is fixed either way.
views::Element bar(std::optional<double> width, double height) {
    views::Element shape = views::filled(views::ShapeKind::capsule, views::ColourToken::inkLine);
    if (width) {
        return views::frame(shape, width, height);
    }
    return views::frame(views::maxFrame(shape, true, false), std::nullopt, height);
}

} // namespace

views::WidgetTree placeholderLook(WidgetFamily family) {
    // Any family other than large and medium gets three rows.
    const int rows = family == WidgetFamily::systemLarge    ? 8
                     : family == WidgetFamily::systemMedium ? 4
                                                            : 3;
    std::vector<views::Element> children;
    children.push_back(bar(72, 12));
    for (int i = 0; i < rows; ++i) {
        // Even rows stretch and odd ones are 96 wide, so four rows run full, 96, full, 96 below
        // the short title bar.
        children.push_back(bar(i % 2 == 0 ? std::nullopt : std::optional<double>(96), 9));
    }
    children.push_back(views::spacer());
    views::WidgetTree tree;
    tree.body =
        views::maxFrame(views::vstack(views::HorizontalAlignment::leading, 12, std::move(children)),
                        true, true, views::Alignment::topLeading());
    return tree;
}

views::WidgetTree faultLook(std::string_view sentence) {
    std::vector<views::Element> children;
    children.push_back(views::text("Can't show this widget", views::FontToken::fontBodyStrong,
                                   views::ColourToken::ink));
    children.push_back(
        views::text(sentence, views::FontToken::fontNote, views::ColourToken::inkMuted));
    children.push_back(views::spacer());
    views::WidgetTree tree;
    tree.body =
        views::maxFrame(views::vstack(views::HorizontalAlignment::leading, 6, std::move(children)),
                        true, true, views::Alignment::topLeading());
    return tree;
}

} // namespace board
