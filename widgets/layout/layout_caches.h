#pragma once

#include "widgets/layout/layout_answers.h"
#include "widgets/layout/text_shaper.h"

#include <cstddef>

// What the layout keeps between layouts: the texts it has set and the sizes it has worked
// out. Its owner decides how long they live (a live board keeps them for its life, a one-shot
// render for one picture); both stay within their own bounds.
namespace host {

struct LayoutCaches {
    TextShaper shaper;
    detail::LayoutAnswers answers;

    void clear() {
        shaper.clear();
        answers.clear();
    }
};

} // namespace host
