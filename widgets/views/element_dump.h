#pragma once

#include "widgets/views/element.h"

#include <string>

// A readable, stable text form of an element tree, for golden files and the command line:
// one element per line, its kind and attributes, its children indented by two spaces below it.
// Defaults are left out; strings are quoted with \" \\ \n and control characters escaped.
namespace views {

std::string dumpElement(const Element& element);
// "widget url=\"...\"" (or "widget" without a URL), then the body indented.
std::string dumpWidgetTree(const WidgetTree& tree);

} // namespace views
