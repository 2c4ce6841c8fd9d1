/*
 * Finds layout answers by linear probing over a power-of-two number of slots. The low bits of a
 * key's hash pick the first slot and the high 32 stay in it as a tag, so find compares whole keys
 * only where tags agree. Callers must pass the value hash() gives for the key, since grow computes
 * it again.
 */
#include "widgets/layout/layout_answers.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace host::detail {

std::uint64_t LayoutAnswers::hash(const Key& key) {
    std::uint64_t h = key.content.first;
    h ^= std::bit_cast<std::uint64_t>(key.width) * 0x9e3779b97f4a7c15ULL;
    h = std::rotl(h, 29) ^ std::bit_cast<std::uint64_t>(key.height) * 0xbf58476d1ce4e5b9ULL;
    h ^= static_cast<std::uint64_t>(key.axis);
    // Bring the high bits down before masking.
    h ^= h >> 31;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 32;
    return h;
}

namespace {

std::uint64_t tagged(std::uint64_t hash, std::size_t entry) {
    // The added 1 keeps entry 0 from reading as an empty slot.
    return (hash & 0xffffffff00000000ULL) | static_cast<std::uint64_t>(entry + 1);
}

} // namespace

const Measured* LayoutAnswers::find(const Key& key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = hash & 0xffffffff00000000ULL;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) {
            return nullptr;
        }
        if ((slot & 0xffffffff00000000ULL) == tag) {
            const Entry& entry = entries_[(slot & 0xffffffffULL) - 1];
            if (entry.key == key) {
                // Points into entries_, so a later insert or clear can invalidate it.
                return &entry.value;
            }
        }
    }
}

// The table is kept at most half full, so that probes stay short.
void LayoutAnswers::insert(const Key& key, std::uint64_t hash, const Measured& value) {
    // With 512 slots the 257th answer doubles the table, as 2 * 257 is 514. The slots left empty
    // also end find's probe for an unknown key.
    if (2 * (entries_.size() + 1) > slots_.size()) {
        grow();
    }
    entries_.push_back({key, value});
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = tagged(hash, entries_.size() - 1);
}

void LayoutAnswers::grow() {
    std::vector<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const std::uint64_t slot : old) {
        if (slot == 0) {
            continue;
        }
        const std::size_t e = (slot & 0xffffffffULL) - 1;
        // The slot holds only the hash's high half, so the low bits come from hashing the key
        // again.
        std::size_t i = hash(entries_[e].key) & mask;
        while (slots_[i] != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
}

void LayoutAnswers::clear() {
    entries_.clear();
    slots_.assign(kInitialSlots, 0);
}

} // namespace host::detail
