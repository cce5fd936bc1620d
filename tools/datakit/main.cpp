// datakit OUTDIR: writes the demo game folder. datakit --manifest: lists the files it writes.
#include <cstdio>
#include <string>

#include "kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datakit OUTDIR\n       datakit --manifest\n");
    return 2;
  }
  const std::string arg = argv[1];
  if (arg == "--manifest") {
    std::fputs(datakit::ManifestReport(datakit::BuildKit()).c_str(), stdout);
    return 0;
  }
  std::string error;
  if (!datakit::WriteFolder(datakit::BuildKit(), arg, &error)) {
    std::fprintf(stderr, "datakit: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
