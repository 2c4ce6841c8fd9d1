#pragma once

#include "widgets/elements/element.h"

#include <string>

// The JSON form of an element tree: compact, keys in code-point order. Every element is an
// object with a "kind" ("text", "shape", "vstack", "hstack", "zstack", "spacer", "frame",
// "padding", "offset", "overlay", "background", "fixedSize", "hitShape", "opacity", "link",
// "intentButton", "viewThatFits"); wrappers hold their child under "content" ("label" for links
// and buttons), stacks and a viewThatFits their children under "children" (a viewThatFits its
// alternatives in order, with its "axes": "horizontal", "vertical" or "both").
// Texts carry "text" (what the widget shows), "key" beside it when localisable ("arguments"
// too when it has any), "font" and
// "colour" with the token names (a project colour as its palette index, a colour at an
// opacity with "colourOpacity" beside it), and "origin":"person" when the text is the
// person's own (taking the direction of its first strong letter; left out, "interface"). Links
// carry "url"; intent buttons carry "intent"
// ({"id":…,"kind":"done"} or {"key":…,"kind":"file","project":…}) and, with a tooltip,
// "help" ("helpKey" beside it when localisable, with "helpArguments" when it has any). Stacks,
// frames and overlays always carry their "alignment"; other attributes appear only when set (a
// spacing, a minimum length, a line limit) or when they differ from the default (tracking,
// fixedSize, paddings).
namespace views {

std::string elementJSON(const Element& element);
// {"body":{…},"kind":"widget","widgetURL":"…"}, the URL left out when not set.
std::string widgetTreeJSON(const WidgetTree& tree);

} // namespace views
