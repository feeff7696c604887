#pragma once
// The printout frame around a print job, for the window's Print and for
// lindwell-tool alike.
#include <functional>
#include <string>

#include "model/design.h"
#include "palette/design_palette.h"
#include "platform/core/printer.h"
#include "print/print_settings.h"

namespace lw {

struct TPrintJob {
    TDesign& Design;
    const TDesignPalette& Palette;
    const TPrintSettings& Settings;
    double FabricCount = 0;                   // 0: the default count
    std::function<void(TDesign&)> LayObjects; // objects into stitches
    std::string TempPath;                     // the temporary grid file
};

// The frame of a print job: the printout ("LINDWELL"), the grids saved to
// the temporary file, the used area, the job `run` (a printer's or a PDF
// writer's), then the grids read back and the file deleted, whatever the
// job did. When the temporary file cannot be written nothing is printed.
// If the file cannot be read back the cells come back from a copy kept in
// memory, so the design never keeps the objects' stitches.
TPrintResult RunPrintJob(const TPrintJob& job, const std::function<TPrintResult(TPrintout&)>& run);

} // namespace lw
