// The program: everything else lives in korvan_core.
#include "game/winmain.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
