/*
 * Arranges child widgets in wrapping rows by handing their natural sizes to flowLayout. GTK asks
 * measure for a width and a height, then calls sizeAllocate with the width it settled on. Both
 * gather the children afresh through laidChildren and use the same layout and gap, so the height
 * asked for fits the rows that are placed. The only state of its own is the gap and the preferred
 * row width, which widgetFlowNew sets; the children hang on GTK's parent links until dispose lets
 * them go.
 */
#include "widgets/board/widget_flow.h"

#include "widgets/board/flow_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// The GtkWidget has to stay the first member: GObject uses one pointer for the instance and its
// parent type, and the cast in flowOf depends on that.
struct TavlinWidgetFlow {
    GtkWidget parent;
    double gap;
    double naturalRow;
};

struct TavlinWidgetFlowClass {
    GtkWidgetClass parent;
};

GType tavlin_widget_flow_get_type();
G_DEFINE_TYPE(TavlinWidgetFlow, tavlin_widget_flow, GTK_TYPE_WIDGET)

namespace {

// The children that take part in the layout, with their natural sizes.
struct Laid {
    // The two vectors run in parallel: sizes[i] belongs to children[i], and sizeAllocate pairs
    // them with the placement's origins by index.
    std::vector<GtkWidget*> children;
    std::vector<host::Size> sizes;
};

Laid laidChildren(GtkWidget* flow) {
    Laid laid;
    for (GtkWidget* child = gtk_widget_get_first_child(flow); child;
         child = gtk_widget_get_next_sibling(child)) {
        // False for a hidden child and for one with a surface of its own, such as a popover, so
        // neither takes up room in the rows.
        if (!gtk_widget_should_layout(child)) {
            continue;
        }
        GtkRequisition natural;
        gtk_widget_get_preferred_size(child, nullptr, &natural);
        laid.children.push_back(child);
        laid.sizes.push_back({double(natural.width), double(natural.height)});
    }
    return laid;
}

TavlinWidgetFlow* flowOf(GtkWidget* flow) {
    return reinterpret_cast<TavlinWidgetFlow*>(flow);
}

double gapOf(GtkWidget* flow) {
    return flowOf(flow)->gap;
}

// The rows it would rather have: `naturalRow` wide, or the widest child's width.
double naturalRowFor(GtkWidget* flow, const std::vector<host::Size>& sizes) {
    double widest = 0;
    for (const host::Size& size : sizes) {
        widest = std::max(widest, size.width);
    }
    // A child wider than the wish wins: with naturalRow 200 and a widest child of 300, the result
    // is 300.
    return std::max(widest, flowOf(flow)->naturalRow);
}

void measure(GtkWidget* flow, GtkOrientation orientation, int forSize, int* minimum, int* natural,
             int*, int*) {
    const Laid laid = laidChildren(flow);
    if (orientation == GTK_ORIENTATION_HORIZONTAL) {
        // At least the widest widget; at best rows as wide as asked.
        double widest = 0;
        for (const host::Size& size : laid.sizes) {
            widest = std::max(widest, size.width);
        }
        *minimum = int(std::ceil(widest));
        *natural = int(
            std::ceil(board::flowLayout(laid.sizes, naturalRowFor(flow, laid.sizes), gapOf(flow))
                          .extent.width));
        return;
    }
    // Asked without a width: the height at the width it would rather have.
    const double width = forSize >= 0 ? double(forSize) : naturalRowFor(flow, laid.sizes);
    // Rounded up, so an extent of 120.5 asks for 121 pixels and the last row is not cut short.
    // Minimum and natural are the same, since a given width leaves no choice of height.
    const int height =
        int(std::ceil(board::flowLayout(laid.sizes, width, gapOf(flow)).extent.height));
    *minimum = height;
    *natural = height;
}

GtkSizeRequestMode requestMode(GtkWidget*) {
    return GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void sizeAllocate(GtkWidget* flow, int width, int, int) {
    const Laid laid = laidChildren(flow);
    const board::FlowPlacement placement =
        board::flowLayout(laid.sizes, double(width), gapOf(flow));
    for (std::size_t i = 0; i < laid.children.size(); ++i) {
        // Origins are cut to whole pixels, 10.5 becoming 10; the sizes came from a GtkRequisition
        // and are whole already.
        const GtkAllocation at{int(placement.origins[i].x), int(placement.origins[i].y),
                               int(laid.sizes[i].width), int(laid.sizes[i].height)};
        gtk_widget_size_allocate(laid.children[i], &at, -1);
    }
    // Popovers were left out of laidChildren, so they need a second walk. GTK expects a parent
    // without a layout manager to present them during its own allocation.
    for (GtkWidget* child = gtk_widget_get_first_child(flow); child;
         child = gtk_widget_get_next_sibling(child)) {
        if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child)) {
            gtk_popover_present(GTK_POPOVER(child));
        }
    }
}

void dispose(GObject* object) {
    // A popover is unparented by whoever hung it here (when this widget is destroyed).
    GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object));
    while (child) {
        // Read before the unparenting, which breaks the child's link to its sibling.
        GtkWidget* next = gtk_widget_get_next_sibling(child);
        if (!GTK_IS_POPOVER(child)) {
            gtk_widget_unparent(child);
        }
        child = next;
    }
    G_OBJECT_CLASS(tavlin_widget_flow_parent_class)->dispose(object);
}

} // namespace

static void tavlin_widget_flow_class_init(TavlinWidgetFlowClass* klass) {
    G_OBJECT_CLASS(klass)->dispose = dispose;
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->measure = measure;
    widget->size_allocate = sizeAllocate;
    widget->get_request_mode = requestMode;
    gtk_widget_class_set_css_name(widget, "widgetflow");
}

static void tavlin_widget_flow_init(TavlinWidgetFlow* flow) {
    flow->gap = 0;
    flow->naturalRow = 0;
}

namespace board {

GtkWidget* widgetFlowNew(double gap, double naturalRow) {
    auto* flow =
        static_cast<TavlinWidgetFlow*>(g_object_new(tavlin_widget_flow_get_type(), nullptr));
    // Plain fields, not GObject properties: setting them queues no resize, which is fine here
    // because nothing has measured the widget yet.
    flow->gap = gap;
    flow->naturalRow = naturalRow;
    return GTK_WIDGET(flow);
}

} // namespace board
