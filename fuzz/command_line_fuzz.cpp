// Any command line after the command word of TavlinWidgets (words separated by zero bytes):
// picking out the common options and reading a command's own options never crash, a
// command line that parses keeps its words in order, and what is left over parses again to
// itself with no option set.

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_target.h"
#include "widgets/command_line/command_options.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\0');
        args.emplace_back(bytes.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        bytes.remove_prefix(end + 1);
    }

    auto common = parseCommonOptions(args);
    if (!common) {
        FUZZ_CHECK(!common.error().message.empty());
        FUZZ_CHECK(common.error().status == exitUsage);
        return 0;
    }
    const ParsedCommonOptions& parsed = common.value();
    FUZZ_CHECK(!(parsed.options.sample && parsed.options.snapshotFile));
    // The rest is a subsequence of the words, in their order.
    auto at = args.begin();
    for (const std::string& word : parsed.rest) {
        at = std::find(at, args.end(), word);
        FUZZ_CHECK(at != args.end());
        ++at;
    }
    auto again = parseCommonOptions(parsed.rest);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again.value().options == CommonOptions{});
    FUZZ_CHECK(again.value().rest == parsed.rest);

    // The render command's own options over what is left.
    auto own = parseArguments("render", parsed.rest,
                              {{"--kind", true},
                               {"--family", true},
                               {"--out", true},
                               {"--appearance", true},
                               {"--scale", true},
                               {"--open"}},
                              1);
    if (own) {
        FUZZ_CHECK(own.value().positionals.size() <= 1);
        // A value that looks like an option can only have been joined to its own ("--out=--x").
        for (const auto& [name, value] : own.value().values) {
            FUZZ_CHECK(own.value().value(name) == value);
            FUZZ_CHECK(!value.starts_with("--") ||
                       std::find(args.begin(), args.end(), name + "=" + value) != args.end());
        }
    } else {
        FUZZ_CHECK(own.error().status == exitUsage);
    }
    return 0;
}
