# Compiles the thread catalogue's tab-separated files (data/threads) into the constant tables of
# thread_catalogue.cpp. Run as a script:
#   cmake -DDMC=dmc.tsv -DANCHOR=anchor.tsv -DOUTPUT=tables.cpp -P generate_thread_catalogue.cmake
# A line is "number<TAB>name<TAB>red<TAB>green<TAB>blue"; lines starting with '#' and the heading
# line "number..." are skipped. A malformed line stops the build with its file and line number.

function(read_catalogue path out_var)
  file(STRINGS ${path} lines ENCODING UTF-8)
  set(rows "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^number\t")
      continue()
    endif()
    # Names are words, so no character of a C++ string literal or a CMake list needs escaping.
    if(NOT line MATCHES "^([A-Za-z0-9]+)\t([A-Za-z0-9 '.,()/&-]*)\t([0-9]+)\t([0-9]+)\t([0-9]+)$")
      message(FATAL_ERROR "${path}:${line_number}: not 'number<TAB>name<TAB>red<TAB>green<TAB>blue'")
    endif()
    set(number ${CMAKE_MATCH_1})
    set(name "${CMAKE_MATCH_2}")
    set(red ${CMAKE_MATCH_3})
    set(green ${CMAKE_MATCH_4})
    set(blue ${CMAKE_MATCH_5})
    foreach(value ${red} ${green} ${blue})
      if(value GREATER 255)
        message(FATAL_ERROR "${path}:${line_number}: colour value ${value} above 255")
      endif()
    endforeach()
    string(APPEND rows "    {\"${number}\", \"${name}\", {${red}, ${green}, ${blue}}},\n")
  endforeach()
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()

read_catalogue(${DMC} dmc_rows)
read_catalogue(${ANCHOR} anchor_rows)

set(text "// Generated from data/threads by src/palette/generate_thread_catalogue.cmake.
#include \"palette/thread_catalogue_tables.h\"

namespace lw::catalogue {

const TCatalogueThread kDmcThreads[] = {
${dmc_rows}};
const size_t kDmcThreadCount = std::size(kDmcThreads);

const TCatalogueThread kAnchorThreads[] = {
${anchor_rows}};
const size_t kAnchorThreadCount = std::size(kAnchorThreads);

} // namespace lw::catalogue
")

file(WRITE ${OUTPUT} "${text}")
