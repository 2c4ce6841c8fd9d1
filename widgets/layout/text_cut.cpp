#include "widgets/layout/text_cut.h"

#include "widgets/layout/emoji_ranges.h"
#include "widgets/layout/text_bound.h"
#include "widgets/layout/text_shaper.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace host::detail {

std::string_view shapedPart(std::string_view text) {
    if (text.size() <= kMostShapedBytes) {
        return text;
    }
    std::size_t end = kMostShapedBytes + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return text.substr(0, end);
}

namespace {

// The length of `text` without the white space and line breaks at its end.
std::size_t withoutTrailingSpace(std::string_view text) {
    static constexpr std::string_view kSpaces[] = {" ",      "\t",     "\n",     "\r",
                                                   "\u00a0", "\u2028", "\u2029", "\u3000"};
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view space : kSpaces) {
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                trimmed = true;
            }
        }
    }
    return text.size();
}

// The ellipsis run Pango put on a line, and that line; none when it cut no line.
struct Ellipsis {
    const PangoGlyphItem* run = nullptr;
    const PangoLayoutLine* line = nullptr;
};

Ellipsis ellipsisRun(PangoLayout* layout) {
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(l->data);
        for (GSList* r = line->runs; r; r = r->next) {
            const auto* run = static_cast<PangoGlyphItem*>(r->data);
            if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) {
                return {run, line};
            }
        }
    }
    return {};
}

// Whether the first character Pango left out runs against its paragraph's direction (a
// right-to-left letter in a left-to-right paragraph). Pango then gives its ellipsis the lowest
// direction level of all it left out, up to the paragraph's end, so where the ellipsis goes
// depends on text far past the cut; an ellipsis of the text's own goes where the kept text
// puts it.
bool cutAgainstDirection(std::string_view text, const Ellipsis& ellipsis) {
    const auto gap = static_cast<std::size_t>(ellipsis.run->item->offset);
    const auto separatorEndsAt = [&](std::size_t at) {
        return text[at - 1] == '\n' || text[at - 1] == '\r' ||
               (at >= 3 && text.compare(at - 3, 3, "\u2029") == 0);
    };
    std::size_t start = gap;
    while (start > 0 && !separatorEndsAt(start)) {
        --start;
    }
    std::size_t end = gap;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r' &&
           text.compare(end, 3, "\u2029") != 0) {
        ++end;
    }
    if (end <= gap) {
        return false;
    }
    const auto direction = static_cast<PangoDirection>(ellipsis.line->resolved_dir);
    PangoDirection base = direction;
    guint8* levels = pango_log2vis_get_embedding_levels(text.data() + start,
                                                        static_cast<int>(end - start), &base);
    const glong at = g_utf8_strlen(text.data() + start, static_cast<gssize>(gap - start));
    const bool against = levels && levels[at] != (direction == PANGO_DIRECTION_RTL ? 1 : 0);
    g_free(levels);
    return against;
}

// Whether Pango's ellipsis is the widget font's one character. Pango sets it in the font of
// the first character it leaves out, so after an emoji it asks the emoji font, which has no
// ellipsis, and draws three full stops of another font instead.
bool isInterEllipsis(const PangoGlyphItem* run) {
    if (run->glyphs->num_glyphs != 1) {
        return false;
    }
    PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
    const bool inter = std::string_view(pango_font_description_get_family(used)) == kFontFamily;
    pango_font_description_free(used);
    return inter;
}

// The shaper's limits on what it sets whatever a text's line limit. The tallest widget holds
// 45 lines of its smallest text, so a text without a line limit shows at most kMaxLines lines,
// the last ending in an ellipsis. Unwrapped, a text keeps what makes its line kWidestOffer
// wide, wider than the widest widget (364): the width of a line only meets the widths offered
// to it, and one wider than all of them, cut, serves none. Beyond, kMostShapedBytes holds:
// past a thousand stacked marks on one letter, more of them draw nothing new on a widget.
constexpr int kMaxLines = 64;
constexpr std::size_t kMaxGraphemes = kMostShapedBytes;
constexpr double kWidestOffer = 512;

// The graphemes that make an unwrapped line kWidestOffer wide, at letters of 0.45 em (Latin's
// average is wider); a line of narrower ones is found still narrower, and set again with more.
std::size_t unwrappedGraphemes(const TextStyle& style) {
    return static_cast<std::size_t>(
               std::ceil(kWidestOffer / (0.45 * std::max(style.font.size, 1.0)))) +
           1;
}

// The graphemes a text's lines can show at a wrap width, with the margin: a line holds no more
// letters than the width over a quarter of an em (Inter's narrowest letters are wider). A text
// whose lines hold more (white space hung at line ends, characters of no width) is found
// when its cut is checked, and set again with more.
std::size_t lineGraphemes(const TextStyle& style, int lines, double wrapWidth) {
    const double em = std::max(style.font.size, 1.0);
    const double perLine = std::min(std::ceil(std::max(0.0, wrapWidth) / (0.25 * em)), 1e6);
    const double total = lines * (perLine + 1) + 2 * kCutMargin;
    return std::min(kMaxGraphemes, static_cast<std::size_t>(total));
}

// Sets a text no longer than `lines`, cut to them with a single ellipsis: Pango limits the
// lines of each paragraph, not of the whole text; it keeps the space before its ellipsis
// ("Alexandria Octavia …"); its ellipsis after an emoji is not the widget font's; and its
// ellipsis on a cut against the paragraph's direction goes where text far past the cut says.
// Each such cut is set again as the kept text, trimmed, and one ellipsis, until none is left.
// With `mustCut`, the text set ends in an ellipsis whatever its lines. `cut` starts as the
// end of the text set and ends where the shown text ends in it.
bool cutToLimit(PangoLayout* layout, const TextStyle& style, std::optional<int> lines,
                bool fallback, bool mustCut, std::size_t& cut) {
    const auto setKept = [&](std::string_view kept) {
        std::string text(kept.substr(0, withoutTrailingSpace(kept)));
        text += "\u2026";
        setLayoutText(layout, style, text, fallback);
    };
    bool wasCut = false;
    if (mustCut) {
        setKept(std::string(pango_layout_get_text(layout)));
        wasCut = true;
    }
    const int limit = lines ? std::max(1, *lines) : 0;
    // Each round keeps less of the text; a few are the most any text needs.
    for (int round = 0; round < 64; ++round) {
        const std::string text = pango_layout_get_text(layout);
        if (limit > 0 && pango_layout_get_line_count(layout) > limit) {
            PangoLayoutLine* last = pango_layout_get_line_readonly(layout, limit - 1);
            const auto end = static_cast<std::size_t>(last->start_index + last->length);
            cut = std::min(cut, end);
            setKept(std::string_view(text).substr(0, end));
            wasCut = true;
            continue;
        }
        const Ellipsis ellipsis = ellipsisRun(layout);
        if (!ellipsis.run) {
            break;
        }
        wasCut = true;
        const auto start = static_cast<std::size_t>(ellipsis.run->item->offset);
        cut = std::min(cut, start);
        const std::string_view kept = std::string_view(text).substr(0, start);
        if (withoutTrailingSpace(kept) == kept.size() && isInterEllipsis(ellipsis.run) &&
            !cutAgainstDirection(text, ellipsis)) {
            break;
        }
        setKept(kept);
    }
    return wasCut;
}

} // namespace

namespace {

// The direction Pango sets the layout's paragraphs in.
ParagraphBase paragraphBase(PangoLayout* layout) {
    if (pango_layout_get_auto_dir(layout)) {
        return ParagraphBase::firstStrong;
    }
    const PangoDirection base = pango_context_get_base_dir(pango_layout_get_context(layout));
    return base == PANGO_DIRECTION_RTL || base == PANGO_DIRECTION_WEAK_RTL
               ? ParagraphBase::rightToLeft
               : ParagraphBase::leftToRight;
}

} // namespace

// Sets as much of the text as can show at the wrap width, cut to its line limit. The start of
// the text it sets holds every line the limit allows and a margin past the cut; when the cut
// falls too near its end (the lines held more than was guessed), it sets a longer start.
CutOutcome setCutText(PangoLayout* layout, const TextStyle& style, std::optional<double> wrapWidth,
                      ParagraphDirection interface, GraphemeBreaks& breaks, TextExtent extent) {
    if (extent == TextExtent::whole) {
        const bool fallback = needsFallbackFonts(style.text);
        configureLayoutFor(layout, style, wrapWidth, interface, style.text, style.lineLimit,
                           fallback);
        std::size_t cut = style.text.size();
        return {cutToLimit(layout, style, style.lineLimit, fallback, false, cut), false};
    }
    const std::string_view text = shapedPart(style.text);
    const int lines = style.lineLimit ? std::max(1, *style.lineLimit) : kMaxLines;
    TextBudget budget;
    budget.paragraphs = lines;
    budget.bytes = kMostShapedBytes;
    budget.graphemes =
        wrapWidth ? lineGraphemes(style, lines, *wrapWidth) : unwrappedGraphemes(style);
    // Unwrapped, a text without a line limit keeps each paragraph on its line; wrapped, it
    // is cut at the most lines the shaper sets.
    const std::optional<int> limit =
        style.lineLimit || wrapWidth ? std::optional<int>(lines) : std::nullopt;
    for (;;) {
        const TextPrefix prefix = boundedPrefix(text, budget, breaks);
        const std::string_view kept = text.substr(0, prefix.size);
        // Inter's letters and lines are the same alone or at the head of the fallback list,
        // so the start of a text is set as it is in the whole text.
        const bool fallback = needsFallbackFonts(kept);
        const bool atLimits = !prefix.byGraphemes || budget.graphemes >= kMaxGraphemes;
        if (!wrapWidth && prefix.inParagraph) {
            // Unwrapped, a paragraph kept in part is cut where it was kept, so it is set with
            // its ellipsis at once; a longer start is set if its line is still narrow.
            std::string ended(kept.substr(0, withoutTrailingSpace(kept)));
            ended += "\u2026";
            configureLayoutFor(layout, style, wrapWidth, interface, ended, limit, fallback);
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            if (atLimits || logical.width >= kWidestOffer * PANGO_SCALE) {
                return {true, true};
            }
            budget.graphemes = std::min(kMaxGraphemes, budget.graphemes * 4);
            continue;
        }
        configureLayoutFor(layout, style, wrapWidth, interface, kept, limit, fallback);
        std::size_t cut = prefix.size;
        const bool wasCut = cutToLimit(layout, style, limit, fallback, false, cut);
        if (prefix.whole) {
            return {wasCut, wasCut && !style.lineLimit};
        }
        if (wasCut && cutIsSettled(text, prefix, cut, paragraphBase(layout), breaks)) {
            return {true, !style.lineLimit};
        }
        if (atLimits) {
            // What the shaper kept is all it shows, and it ends in an ellipsis.
            if (!wasCut) {
                std::size_t ignored = prefix.size;
                cutToLimit(layout, style, limit, fallback, true, ignored);
            }
            return {true, true};
        }
        budget.graphemes = std::min(kMaxGraphemes, budget.graphemes * 4);
    }
}

} // namespace host::detail
