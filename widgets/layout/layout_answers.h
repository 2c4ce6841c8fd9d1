#pragma once

#include "widgets/layout/content_keys.h"
#include "widgets/layout/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What the layout engine has answered about elements' sizes, filed by what each element holds
// rather than where it lies in memory: the layout caches keep the answers across renders, and a
// tree drawn again, or with one row gone and the others moved up, finds the sizes of every part
// that did not change. An answer depends on nothing else: the element, the proposal, the
// stack it stands in, and the shaper's setting of texts.
namespace host::detail {

// An element's size for one proposal, and its first text baseline measured from its top
// (its bottom when it holds no text).
struct Measured {
    Size size;
    double baseline = 0;
};

// The answers, in insertion order; an open-addressed table finds them. Each of its slots
// holds the place of an answer and the high half of its key's hash, so a probe past other
// keys reads only the table, and growing it moves no answers.
class LayoutAnswers {
public:
    struct Key {
        ContentKey content;
        double width;  // -1: unspecified
        double height; // -1: unspecified
        StackAxis axis;
        bool operator==(const Key&) const = default;
    };
    // The caches keep at most this many answers; past it, the next layout starts afresh, so
    // that one kept for long (a live board's) stays bounded.
    static constexpr std::size_t kMaxAnswers = 8192;

    LayoutAnswers() : slots_(kInitialSlots, 0) { entries_.reserve(kInitialSlots / 2); }
    static std::uint64_t hash(const Key& key);
    const Measured* find(const Key& key, std::uint64_t hash) const;
    // For a key not yet held.
    void insert(const Key& key, std::uint64_t hash, const Measured& value);
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    // Room for a large widget's first layout (a hundred or so answers: its questions leave
    // out what an element does not read).
    static constexpr std::size_t kInitialSlots = 512;
    struct Entry {
        Key key;
        Measured value;
    };
    void grow();
    // 0: empty; else the hash's high 32 bits over 1 + the answer's place in entries_.
    std::vector<std::uint64_t> slots_;
    std::vector<Entry> entries_;
};

} // namespace host::detail
