#pragma once

#include "widgets/elements/element.h"

#include <string>

// A readable, stable text form of an element tree, for golden files and the command line:
// one element per line, its kind and attributes, its children indented by two spaces below it.
// Stacks always show their alignment and spacing ("default" when none), frames their
// alignment; other attributes only when set. An overlay lists its content, then "over:" with
// what is drawn over it. Strings are quoted, with \" \\ \n and \xNN for other controls, and
// the invisible characters lines are composed with by their code points (\u2068, \u2069 for
// the isolates around a text put in, \u00A0 for a no-break space, \u200E, \u200F, \u061C,
// \u2066, \u2067).
namespace views {

std::string dumpElement(const Element& element);
// "widget url=\"...\"" (or "widget" without a URL), then the body indented.
std::string dumpWidgetTree(const WidgetTree& tree);

} // namespace views
