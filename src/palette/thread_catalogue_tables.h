#pragma once
// The catalogue's constant tables, written at build time from data/threads
// (see generate_thread_catalogue.cmake); read through thread_catalogue.h.
#include <cstddef>
#include <iterator>

#include "palette/thread_catalogue.h"

namespace lw::catalogue {

extern const TCatalogueThread kDmcThreads[];
extern const size_t kDmcThreadCount;
extern const TCatalogueThread kAnchorThreads[];
extern const size_t kAnchorThreadCount;

} // namespace lw::catalogue
