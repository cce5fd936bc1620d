// datakit OUTDIR: writes the demo game folder. datakit --manifest: lists the files it writes.
// datakit --corpus OUTDIR: writes the fuzz targets' seed corpora from the demo files.
#include <cstdio>
#include <string>

#include "corpus.h"
#include "kit.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: datakit OUTDIR\n       datakit --manifest\n       datakit --corpus OUTDIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--corpus") {
    std::string error;
    if (!datakit::WriteFuzzCorpus(datakit::BuildKit(), argv[2], &error)) {
      std::fprintf(stderr, "datakit: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc != 2) return Usage();
  const std::string arg = argv[1];
  if (arg == "--manifest") {
    std::fputs(datakit::ManifestReport(datakit::BuildKit()).c_str(), stdout);
    return 0;
  }
  // An option it does not know is not a folder to write into.
  if (arg.empty() || arg[0] == '-') return Usage();
  std::string error;
  if (!datakit::WriteFolder(datakit::BuildKit(), arg, &error)) {
    std::fprintf(stderr, "datakit: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
