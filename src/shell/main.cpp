/*
 * Program entry: hands the command-line arguments to runProgram and returns its exit code.
 */
#include "shell/entry_point.h"

int main(int argc, char** argv)
{
    return norvane::runProgram(argc, argv);
}
