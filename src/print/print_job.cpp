#include "print/print_job.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/design_ops.h"
#include "print/pattern_printout.h"

namespace lw {

TPrintResult RunPrintJob(const TPrintJob& job, const std::function<TPrintResult(TPrintout&)>& run) {
    TDesign& design = job.Design;
    TPrintResult result;
    auto printout = std::make_unique<TPatternPrintout>(design, job.Palette, job.Settings,
                                                       job.FabricCount, job.LayObjects);
    // The cells as they are, in case the temporary file cannot be read back.
    TCellArray& grid = *design.StitchGrid;
    std::vector<uint8_t> cells;
    try {
        cells.assign(grid.Data(), grid.Data() + grid.ByteSize());
    } catch (const std::bad_alloc&) {
        result.Message = "There is not enough memory to print.";
        return result;
    }
    std::string error;
    if (!SaveTempGrid(design, job.TempPath, &error)) {
        result.Message = "The temporary grid file could not be written: " + error;
        return result;
    }
    GetUsedArea(design);
    result = run(*printout);
    printout.reset();
    if (!LoadTempGrid(design, job.TempPath, &error)) {
        std::memcpy(grid.Data(), cells.data(), cells.size());
        std::error_code ec;
        std::filesystem::remove(job.TempPath, ec);
    }
    GetUsedArea(design);
    return result;
}

} // namespace lw
