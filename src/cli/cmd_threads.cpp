// lindwell-tool threads [--brand dmc|anchor]: the thread catalogue, a line
// per thread: number, name and "red green blue", separated by tabs.
#include <iostream>

#include "cli/commands.h"
#include "palette/thread_catalogue.h"

namespace lw::cli {

int RunThreads(const TArgs& args, std::ostream& out, std::ostream& err) {
    EThreadBrand brand = EThreadBrand::Dmc;
    if (args.size() == 2 && args[0] == "--brand" && (args[1] == "dmc" || args[1] == "anchor"))
        brand = args[1] == "anchor" ? EThreadBrand::Anchor : EThreadBrand::Dmc;
    else if (!args.empty())
        return UsageError("threads", err);
    for (const TCatalogueThread& thread : CatalogueThreads(brand))
        out << thread.Number << '\t' << thread.Name << '\t' << int(thread.Colour.Red) << ' '
            << int(thread.Colour.Green) << ' ' << int(thread.Colour.Blue) << '\n';
    return kExitOk;
}

} // namespace lw::cli
