// tavlin-serve: starts the service's Node from the bundle this program lives in (launcher.h).
// It links no C library: freestanding/program_start.cpp calls main.

#include "TavlinServe/launcher.h"

int main(int, char**, char** environment) {
    return TavlinServe::launchService(environment);
}
