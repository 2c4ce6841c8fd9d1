#include "widgets/host/cli.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The only place that prints and exits: the output of a command on standard output, or its
// failure as one line on standard error with the failure's status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandResult result = runCommandLine(args, commandTable());
    if (!result) {
        std::string line = "TavlinWidgets: " + result.error().message;
        std::replace(line.begin(), line.end(), '\n', ' ');
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        return result.error().status;
    }
    const std::string& out = result.value();
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fputs("TavlinWidgets: cannot write to standard output\n", stderr);
        return exitFailure;
    }
    return 0;
}
