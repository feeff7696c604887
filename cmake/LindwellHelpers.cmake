# lindwell_library(NAME DIR DEPS...): a static library of every .cpp in DIR.
function(lindwell_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    # A folder whose code has not arrived yet still takes part in the link graph.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# lindwell_test(NAME DIR DEPS...): one GoogleTest executable per test folder.
function(lindwell_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LINDWELL_TESTDATA="${PROJECT_SOURCE_DIR}/tests/data"
    LINDWELL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LINDWELL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # NO_PRETTY_VALUES: the test names are the name generators' names. Without
  # it CTest appends each parameter as gtest prints it, for a struct its bytes,
  # pointers included, which change from run to run.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
