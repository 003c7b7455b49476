/*
 * Passes the command line on and returns its exit code.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return kd::Program::main(argc, argv); }
