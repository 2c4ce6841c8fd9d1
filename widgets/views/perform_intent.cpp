/*
 * Both entry points turn the IntentRef into a concrete intent through intentFor and visit the
 * variant, calling perform where the outcome is dropped and record where the caller wants the
 * WriteResult.
 */
#include "widgets/views/perform_intent.h"

namespace views {

Intent intentFor(const IntentRef& ref) {
    switch (ref.kind) {
    case IntentRef::Kind::done:
        return timeline::DoneIntent(ref.id);
    case IntentRef::Kind::file:
        return timeline::FileIntent(ref.key, ref.project);
    }
    // Reached when kind matches neither case. Without a default label, compilers can still warn
    // about an enumerator that the switch leaves out.
    return timeline::DoneIntent();
}

void performIntent(const IntentRef& ref, const model::SharedContainer& container,
                   const platform::Clock& clock) {
    std::visit([&](const auto& intent) { intent.perform(container, clock); }, intentFor(ref));
}

model::SharedContainer::WriteResult recordIntent(const IntentRef& ref,
                                                 const model::SharedContainer& container,
                                                 const platform::Clock& clock) {
    return std::visit([&](const auto& intent) { return intent.record(container, clock); },
                      intentFor(ref));
}

} // namespace views
