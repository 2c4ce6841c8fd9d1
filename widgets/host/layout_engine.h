#pragma once

#include "widgets/elements/element.h"
#include "widgets/host/geometry.h"
#include "widgets/host/layout_tree.h"
#include "widgets/host/text_shaper.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The engine behind layoutWidget. Sizing and placing run through one function per element
// kind: with `out` null it only answers how large the element would be for a proposal
// (answers are kept for the pass), with `out` set it also places the element at `origin`
// and records the frames below it.
namespace host::detail {

// The stack an element sits in directly, which decides along which axis a spacer grows.
enum class StackAxis { none, horizontal, vertical };

// The platform's gap between neighbouring stack children, and a spacer's default minimum.
inline constexpr double kDefaultSpacing = 8;
inline constexpr double kDefaultSpacerLength = 8;
// What a shape takes when asked for its ideal size.
inline constexpr double kShapeIdealLength = 10;

// An element's size for one proposal, and its first text baseline measured from its top
// (its bottom when it holds no text).
struct Measured {
    Size size;
    double baseline = 0;
};

class LayoutEngine {
public:
    explicit LayoutEngine(TextShaper& shaper) : shaper_(shaper) {}

    Measured measure(const views::Element& element, ProposedSize proposal,
                     StackAxis axis = StackAxis::none);
    Measured place(const views::Element& element, ProposedSize proposal, Point origin,
                   LayoutNode& out, StackAxis axis = StackAxis::none);

    // Per element kind; `out` null to size only.
    Measured layoutText(const views::Text& text, ProposedSize proposal, LayoutNode* out);
    // A text's metrics at the largest size down to `minimumScale` at which it is not cut
    // short at `wrapWidth`; `style` takes that size.
    TextMetrics shrinkToFit(TextStyle& style, double wrapWidth, double minimumScale);
    Measured layoutShape(ProposedSize proposal);
    Measured layoutSpacer(const views::Spacer& spacer, ProposedSize proposal, StackAxis axis);
    Measured layoutStack(const views::VStack& stack, ProposedSize proposal, Point origin,
                         LayoutNode* out);
    Measured layoutStack(const views::HStack& stack, ProposedSize proposal, Point origin,
                         LayoutNode* out);
    Measured layoutZStack(const views::ZStack& stack, ProposedSize proposal, Point origin,
                          LayoutNode* out);
    Measured layoutFrame(const views::Frame& frame, ProposedSize proposal, Point origin,
                         LayoutNode* out);
    Measured layoutPadding(const views::Padding& padding, ProposedSize proposal, Point origin,
                           LayoutNode* out, StackAxis axis);
    Measured layoutOffset(const views::Offset& offset, ProposedSize proposal, Point origin,
                          LayoutNode* out, StackAxis axis);
    Measured layoutOverlay(const views::Overlay& overlay, ProposedSize proposal, Point origin,
                           LayoutNode* out, StackAxis axis);
    Measured layoutFixedSize(const views::FixedSize& fixed, ProposedSize proposal, Point origin,
                             LayoutNode* out, StackAxis axis);

private:
    Measured dispatch(const views::Element& element, ProposedSize proposal, Point origin,
                      LayoutNode* out, StackAxis axis);
    // Sizes or places `child`: into a fresh node appended to `out` when `out` is set.
    Measured child(const views::Element& element, ProposedSize proposal, Point origin,
                   LayoutNode* out, StackAxis axis = StackAxis::none);
    // The stacks' steps (layout_stacks.cpp) size and place their children through child().
    friend class StackLayout;

    struct Key {
        const views::Element* element;
        double width;  // -1: unspecified
        double height; // -1: unspecified
        StackAxis axis;
        bool operator==(const Key&) const = default;
    };
    // The answers of one pass: a layout asks thousands of times and most questions are
    // repeats. The answers sit in insertion order; an open-addressed table of small indexes
    // finds them, so a fresh table clears a few kilobytes, and growing it moves no answers.
    class MeasureCache {
    public:
        MeasureCache() : index_(kInitialSlots, 0) { entries_.reserve(kInitialSlots / 2); }
        static std::uint64_t hash(const Key& key);
        const Measured* find(const Key& key, std::uint64_t hash) const;
        // For a key not yet held.
        void insert(const Key& key, std::uint64_t hash, const Measured& value);

    private:
        static constexpr std::size_t kInitialSlots = 1024;
        struct Entry {
            Key key;
            Measured value;
            std::uint64_t hash;
        };
        void grow();
        std::vector<std::uint32_t> index_; // 0: empty, else 1 + the answer's place in entries_
        std::vector<Entry> entries_;
    };

    TextShaper& shaper_;
    MeasureCache cache_;
};

// Where `inner` sits inside `outer` at `alignment`, as an offset from outer's origin.
double alignOffset(double outer, double inner, views::HorizontalAlignment alignment);
double alignOffset(double outer, double inner, views::VerticalAlignment alignment);

} // namespace host::detail
