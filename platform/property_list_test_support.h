/*
 * Encodes PlistValue trees as XML or binary property lists through libplist, the reverse of
 * parsePropertyList. buildPropertyList makes the node tree, calling itself for the contents of
 * arrays and dictionaries. The two encoders serialise that tree, copy the bytes into a string,
 * then release libplist's buffer and the tree.
 */
#pragma once

#include "platform/property_list.h"

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <variant>

// Property list files for tests, benchmarks and fuzz targets to read back: the programs only
// ever read them.
namespace platform {

// The caller owns the returned node and releases it with plist_free, unless it hands the node to
// an array or dictionary, which then frees it along with itself.
inline plist_t buildPropertyList(const PlistValue& value) {
    struct Visitor {
        // Other keeps no contents to write, so it reads back as an empty string, not as Other.
        plist_t operator()(const PlistValue::Other&) const { return plist_new_string(""); }
        plist_t operator()(const std::string& text) const { return plist_new_string(text.c_str()); }
        plist_t operator()(std::int64_t number) const {
            // The cast keeps the 64 bits: -5 goes in as 18446744073709551611, and convert casts it
            // back to -5.
            return plist_new_uint(static_cast<uint64_t>(number));
        }
        plist_t operator()(double number) const { return plist_new_real(number); }
        plist_t operator()(bool flag) const { return plist_new_bool(flag); }
        plist_t operator()(const PlistArray& items) const {
            plist_t array = plist_new_array();
            for (const auto& item : items) {
                plist_array_append_item(array, buildPropertyList(item));
            }
            return array;
        }
        plist_t operator()(const PlistDictionary& entries) const {
            plist_t dict = plist_new_dict();
            for (const auto& [key, item] : entries) {
                plist_dict_set_item(dict, key.c_str(), buildPropertyList(item));
            }
            return dict;
        }
    };
    return std::visit(Visitor{}, value.value);
}

// The XML encoding of a dictionary.
inline std::string xmlPropertyList(const PlistDictionary& dictionary) {
    plist_t root = buildPropertyList(PlistValue{dictionary});
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &text, &length);
    std::string result(text ? text : "", length);
    plist_to_xml_free(text);
    plist_free(root);
    return result;
}

// The binary encoding of a dictionary.
inline std::string binaryPropertyList(const PlistDictionary& dictionary) {
    plist_t root = buildPropertyList(PlistValue{dictionary});
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    // The length is needed because binary lists contain zero bytes, where a C string would end.
    std::string result(bytes ? bytes : "", length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return result;
}

} // namespace platform
