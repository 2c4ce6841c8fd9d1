#include "TavlinServe/launch_plan.h"
#include "TavlinServe/launch_steps.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void writeLine(std::string_view message) {
    std::string line(message);
    line += '\n';
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, data, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    using namespace TavlinServe;
    auto plan = planLaunch(argc > 0 ? argv[0] : nullptr);
    if (!plan) {
        writeLine(noServiceMessage);
        return noServiceStatus;
    }
    // A home that cannot be made, or a log that cannot be opened, leaves output where it was.
    (void)createHome(plan.value().home);
    (void)sendOutputToLog(plan.value().log);
    applyEnvironment(plan.value().environment);
    const int error = startNode(plan.value());
    writeLine(couldNotStartMessage(error));
    return couldNotStartStatus;
}
