// The program: everything else lives in korvan_core.
#include "engine/winmain.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
