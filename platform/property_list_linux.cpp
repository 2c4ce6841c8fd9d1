#include "platform/property_list.h"

#include "platform/file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <plist/plist.h>

namespace platform {
namespace {

// Nesting deeper than this is refused rather than followed down the stack.
constexpr int maxDepth = 256;

std::optional<PlistValue> convert(plist_t node, int depth) {
    if (depth > maxDepth) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        // Read with its length: libplist asserts on a text holding a zero byte, and such a
        // text names no path or identifier, so the list is refused.
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (text == nullptr) {
            return PlistValue{std::string()};
        }
        std::string_view bytes(text, static_cast<std::size_t>(length));
        if (bytes.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        return PlistValue{std::string(bytes)};
    }
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PlistValue{flag != 0};
    }
    case PLIST_UINT: {
        // libplist keeps every integer in these 64 bits, a negative one in two's complement.
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return PlistValue{static_cast<std::int64_t>(number)};
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return PlistValue{number};
    }
    case PLIST_ARRAY: {
        PlistArray items;
        uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            auto item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item) {
                return std::nullopt;
            }
            items.push_back(std::move(*item));
        }
        return PlistValue{std::move(items)};
    }
    case PLIST_DICT: {
        PlistDictionary entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            auto converted = convert(item, depth + 1);
            if (!converted) {
                std::free(key);
                std::free(iterator);
                return std::nullopt;
            }
            entries.insert_or_assign(std::string(key ? key : ""), std::move(*converted));
            std::free(key);
        }
        std::free(iterator);
        return PlistValue{std::move(entries)};
    }
    default:
        return PlistValue{PlistValue::Other{}};
    }
}

// A big-endian unsigned integer of `size` bytes at `at`, read as libplist reads it: of a
// field wider than 8 bytes only the last 8 count. Nothing past the end.
std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::uint64_t at,
                                       std::uint64_t size) {
    if (size == 0 || at > bytes.size() || bytes.size() - at < size) {
        return std::nullopt;
    }
    if (size > 8) {
        at += size - 8;
        size = 8;
    }
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Whether a binary list holds a UTF-16 text (a string or a dictionary key) with U+0000 in
// it. libplist ends the process with a failed assertion when such a key is read, so the list
// is refused before libplist sees it. Every object of the offset table is looked at, reached
// or not; what is malformed here is left for libplist to refuse.
bool hasZeroInUtf16Text(std::string_view bytes) {
    if (bytes.size() < 40) {
        return false;
    }
    const std::uint64_t trailer = bytes.size() - 32;
    const unsigned offsetSize = static_cast<unsigned char>(bytes[trailer + 6]);
    auto objects = bigEndian(bytes, trailer + 8, 8);
    auto table = bigEndian(bytes, trailer + 24, 8);
    if (!objects || !table || offsetSize == 0 || *table >= bytes.size()) {
        return false;
    }
    const std::uint64_t count = std::min(*objects, (bytes.size() - *table) / offsetSize);
    for (std::uint64_t i = 0; i < count; ++i) {
        auto offset = bigEndian(bytes, *table + i * offsetSize, offsetSize);
        if (!offset || *offset >= bytes.size()) {
            continue;
        }
        const auto marker = static_cast<unsigned char>(bytes[*offset]);
        if ((marker >> 4) != 0x6) {
            continue;
        }
        std::uint64_t units = marker & 0x0F;
        std::uint64_t start = *offset + 1;
        if (units == 0x0F) { // the length follows as an integer object
            if (start >= bytes.size() || (static_cast<unsigned char>(bytes[start]) >> 4) != 0x1) {
                continue;
            }
            const std::uint64_t lengthSize = std::uint64_t{1}
                                             << (static_cast<unsigned char>(bytes[start]) & 0x0F);
            auto length = bigEndian(bytes, start + 1, lengthSize);
            if (!length) {
                continue;
            }
            units = *length;
            start += 1 + lengthSize;
        }
        if (start > bytes.size()) {
            continue;
        }
        // A length running past the end is cut there, as far as the scan is concerned.
        units = std::min(units, (bytes.size() - start) / 2);
        for (std::uint64_t u = 0; u < units; ++u) {
            if (bytes[start + 2 * u] == 0 && bytes[start + 2 * u + 1] == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<PlistValue> parsePropertyList(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    if (bytes.size() >= 8 && bytes.substr(0, 6) == "bplist") {
        if (hasZeroInUtf16Text(bytes)) {
            return std::nullopt;
        }
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    } else {
        // A zero byte is not XML, and libplist ends the process on one inside a text or key.
        if (bytes.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    }
    if (!root) {
        return std::nullopt;
    }
    auto value = convert(root, 0);
    plist_free(root);
    return value;
}

std::optional<PlistDictionary> readPropertyListDictionary(std::string_view path) {
    auto bytes = readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    auto value = parsePropertyList(*bytes);
    if (!value || !value->dictionary()) {
        return std::nullopt;
    }
    return *value->dictionary();
}

} // namespace platform
