/*
 * Passes the arguments and thisProgram() to runMain and returns its result.
 */
#include "widgets/command_line/cli.h"

int main(int argc, char** argv) {
    return runMain(argc, argv, thisProgram());
}
