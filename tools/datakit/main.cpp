// datakit OUTDIR: writes the demo game folder.
#include <cstdio>
#include <string>

#include "kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datakit OUTDIR\n");
    return 2;
  }
  std::string error;
  if (!datakit::WriteFolder(datakit::BuildKit(), argv[1], &error)) {
    std::fprintf(stderr, "datakit: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
