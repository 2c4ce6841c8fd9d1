// The part of tavlin-serve's manual page that comes from the launcher's own code: the list of
// variables it removes before it starts Node, in roff. The build runs it as
// `tavlin-serve-manual-sections --manual-page-section removed-variables` and puts what it
// prints into packaging/man/tavlin-serve.1.in (tavlin-serve itself takes no arguments).

#include "TavlinServe/launch_plan.h"

#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "--manual-page-section" ||
        std::string_view(argv[2]) != "removed-variables") {
        std::fputs("usage: tavlin-serve-manual-sections --manual-page-section removed-variables\n",
                   stderr);
        return 2;
    }
    // ".BR NAME ," for all but the last two, then ".B NAME", "and", ".BR NAME ." : a sentence.
    const auto& names = TavlinServe::removedVariables;
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name(names[i]);
        if (i + 2 < names.size()) {
            out += ".BR " + name + " ,\n";
        } else if (i + 2 == names.size()) {
            out += ".B " + name + "\nand\n";
        } else {
            out += ".BR " + name + " .\n";
        }
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}
