#pragma once

#include "platform/instant.h"
#include "widgets/elements/element.h"
#include "widgets/timeline/intents.h"

#include <variant>

// What a tap on an intent button does: the element tree names the intent by kind and
// parameters, and this turns that name into the intent and runs it.
namespace views {

using Intent = std::variant<timeline::DoneIntent, timeline::FileIntent>;

Intent intentFor(const IntentRef& ref);

// Runs the button's intent to the end against `container`, on the calling thread.
void performIntent(const IntentRef& ref, const model::SharedContainer& container,
                   const platform::Clock& clock = platform::systemNow);
// The same, giving what recordAction did, for a binding that tells a person.
model::SharedContainer::WriteResult recordIntent(const IntentRef& ref,
                                                 const model::SharedContainer& container,
                                                 const platform::Clock& clock);

} // namespace views
