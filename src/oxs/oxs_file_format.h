#pragma once
// The Open Cross Stitch format behind the program's format interface
// (model/file_format.h): oxs_import.h reads, oxs_export.h writes.
#include "model/file_format.h"

namespace lw {

const TFileFormat& OxsFileFormat();

} // namespace lw
