// Seed corpora for the fuzz targets: the demo data's own files of each kind, in the input form
// each target reads.
#pragma once

#include <string>

#include "kit.h"

namespace datakit {

// Writes OUTDIR/fuzz_<target>/<n> for every demo file a target reads. False and a message when a
// file cannot be written.
bool WriteFuzzCorpus(const Kit& kit, const std::string& outdir, std::string* error);

}  // namespace datakit
