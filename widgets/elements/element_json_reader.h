#pragma once

#include "platform/result.h"
#include "widgets/elements/element.h"

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>

// Reading the JSON form of an element tree (element_json.h) back into the tree. Whatever the
// writer writes reads back to an equal tree. The reader trusts nothing: every element needs a
// known "kind"; a known key with a value of the wrong kind, a name that is not one of the
// writer's names, a number out of its range (lengths within ±100000 points, sizes, radii and
// line widths not negative, opacities within 0 to 1, a palette index 0 to 3, a line limit 1 to
// 1000), a tree nested deeper or holding more elements than the limits allow, all refuse the
// whole tree. Keys it does not know are passed over. A localisable text whose "text" is not
// its key filled in with its arguments is read as the verbatim "text": what the widget shows.
namespace views {

struct ElementReadLimits {
    std::size_t maxDepth = 100;       // elements inside elements, the body counting as 1
    std::size_t maxElements = 20'000; // elements in the whole tree
};

// Why a tree was refused: one line naming the place ("body.children[2].content: ...").
using ElementReadResult = platform::Result<WidgetTree, std::string>;

// From an already parsed value (the root object {"body":…,"kind":"widget",…}).
[[nodiscard]] ElementReadResult readWidgetTree(simdjson::dom::element value,
                                               const ElementReadLimits& limits = {});
// From JSON text holding one widget tree and nothing else.
[[nodiscard]] ElementReadResult parseWidgetTreeJSON(std::string_view json,
                                                    const ElementReadLimits& limits = {});
// One element from JSON text (what elementJSON writes).
[[nodiscard]] platform::Result<Element, std::string>
parseElementJSON(std::string_view json, const ElementReadLimits& limits = {});

} // namespace views
