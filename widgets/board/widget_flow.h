#pragma once

#include <gtk/gtk.h>

// The container the board's widgets sit in: its children are laid out by flowLayout, left to
// right at their own natural sizes with a gap between them, in as many columns as the width
// it is given holds, and it asks for the height that takes (height for width). It is at
// least as wide as its widest child, and would rather have rows up to `naturalRow` wide. Children
// are added with gtk_widget_set_parent, in order, and go when it does; a popover hanging from it is
// presented with it.
namespace board {

GtkWidget* widgetFlowNew(double gap, double naturalRow);

} // namespace board
