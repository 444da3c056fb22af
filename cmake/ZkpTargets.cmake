# The one pattern every folder builds with: a library of the folder's code,
# its tests, and the programs the tests start.
#
#   zkp_library(NAME SOURCES... [DEPS...] [DEFINES...])
#     A static library (header only: an interface library) whose includes
#     name files from the source root ("career/game_state.h") for itself and
#     for everything that links it; DEPS are linked publicly, DEFINES are its
#     own compile definitions.
#
#   zkp_test(NAME [LABEL unit|e2e|soak] SOURCES... [LINKS...] [DEFINES...] [RUNS...])
#     One GoogleTest binary; its cases are listed when CTest runs them and
#     carry the label (unit unless given), so that `ctest -L unit` runs only
#     the fast ones. A parameterised case keeps GoogleTest's own name (every
#     instantiation names its cases), so CTest's name is the one
#     --gtest_filter takes, with no value printed into it. RUNS names the
#     programs it starts, built before it.
#   zkp_test(NAME [LABEL ...] [PROPERTIES...] COMMAND...)
#     One test that runs a command, with CTest's test PROPERTIES besides its
#     label (PASS_REGULAR_EXPRESSION and the like).
#
#   zkp_test_program(NAME SOURCES... [LINKS...] [DEFINES...] [RUNS...])
#     A program the tests start, or a developer runs beside them.
#
# BUILD_TESTING (CTest's) is the one switch of the tests: without it the
# test helpers declare nothing, and no folder asks again.

include(CTest)
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  find_package(PkgConfig REQUIRED)
  # The real binary in a terminal emulator: a pseudo-terminal with libvterm.
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The shell completion's test runs in bash with bash-completion loaded.
  find_file(ZKP_BASH_COMPLETION bash_completion PATHS /usr/share/bash-completion
            NO_DEFAULT_PATH REQUIRED)
endif()

function(zkp_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS;DEFINES")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "zkp_library(${name}): SOURCES... [DEPS...] [DEFINES...]")
  endif()
  set(compiled ${arg_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cc$")
  if(compiled)
    add_library(${name} STATIC ${arg_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE ${arg_SOURCES})
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  if(arg_DEPS)
    target_link_libraries(${name} ${scope} ${arg_DEPS})
  endif()
  if(arg_DEFINES)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  endif()
endfunction()

# An executable of the tests: SOURCES, LINKS, DEFINES and RUNS as above.
function(zkp_test_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS;DEFINES;RUNS")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_SOURCES)
    message(FATAL_ERROR "${name}: SOURCES... [LINKS...] [DEFINES...] [RUNS...]")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  if(arg_DEFINES)
    target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  endif()
  if(arg_RUNS)
    add_dependencies(${name} ${arg_RUNS})
  endif()
endfunction()

function(zkp_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "COMMAND;PROPERTIES")
  if(NOT arg_LABEL)
    set(arg_LABEL unit)
  endif()
  if(arg_COMMAND)
    if(arg_UNPARSED_ARGUMENTS)
      message(FATAL_ERROR "zkp_test(${name}): [LABEL ...] [PROPERTIES ...] COMMAND ...")
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
    return()
  endif()
  if(arg_PROPERTIES)
    message(FATAL_ERROR "zkp_test(${name}): PROPERTIES go with COMMAND")
  endif()
  zkp_test_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE zkp_testing GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES LABELS ${arg_LABEL})
endfunction()

function(zkp_test_program name)
  if(BUILD_TESTING)
    zkp_test_executable(${name} ${ARGN})
  endif()
endfunction()
