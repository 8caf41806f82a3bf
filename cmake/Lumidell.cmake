# Shared build settings and helpers for every target of the project.

add_library(lumidell_options INTERFACE)
target_compile_options(lumidell_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                  -Wno-missing-field-initializers)
# GCC 12's optimiser reports std::string concatenations and aggregates holding strings as
# overlapping copies, maybe-uninitialised reads and out-of-bounds copies that cannot happen (the
# moved temporary string of a push_back, as out-of-bounds reads, where the standard library comes
# from the precompiled header); keep release builds quiet so real warnings stand out. Debug and
# sanitizer builds keep the warnings.
target_compile_options(lumidell_options INTERFACE
                       "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-restrict;-Wno-maybe-uninitialized;-Wno-stringop-overflow;-Wno-stringop-overread;-Wno-array-bounds>")
if(LUMIDELL_WERROR)
  target_compile_options(lumidell_options INTERFACE -Werror)
endif()
# SDL's own flags define _REENTRANT, which the C library's headers test; defined for every target
# alike, it lets the targets that reach SDL and those that do not share one precompiled header
# (GCC refuses a header made without a macro the unit defines). The C library treats it as a
# synonym of the POSIX level the build already asks for.
target_compile_definitions(lumidell_options INTERFACE _REENTRANT)
# Every include is written from the project root, so this one path serves all libraries; it also
# lets any file name a header of any layer, which scripts/check-layers.sh refuses.
target_include_directories(lumidell_options INTERFACE ${PROJECT_SOURCE_DIR})
if(LUMIDELL_SANITIZE AND LUMIDELL_SANITIZE_THREAD)
  message(FATAL_ERROR "LUMIDELL_SANITIZE and LUMIDELL_SANITIZE_THREAD exclude each other")
endif()
if(LUMIDELL_SANITIZE)
  target_compile_options(lumidell_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                    -fno-sanitize-recover=undefined)
  target_link_options(lumidell_options INTERFACE -fsanitize=address,undefined)
endif()
if(LUMIDELL_SANITIZE_THREAD)
  target_compile_options(lumidell_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(lumidell_options INTERFACE -fsanitize=thread)
endif()

# lld links the large test programs of the debug and sanitizer builds in a fraction of the time
# the default linker takes; LUMIDELL_LLD=OFF keeps the default.
find_program(LUMIDELL_LLD_PROGRAM NAMES ld.lld)
option(LUMIDELL_LLD "Link with lld when it is installed" ON)
if(LUMIDELL_LLD AND LUMIDELL_LLD_PROGRAM)
  target_link_options(lumidell_options INTERFACE -fuse-ld=lld)
endif()

# The packed bundles (tools/ makes them). A program that reads them, or that starts the game or the
# server, needs them before it links rather than before it compiles (lumidell_needs_to_run), so its
# files compile beside the libraries instead of waiting for the packer to be built and to run.
set(LUMIDELL_BUNDLES_STAMP ${PROJECT_BINARY_DIR}/bundles.stamp)
function(lumidell_needs_to_run target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ARGN})
endfunction()

# Precompiled headers need ccache to accept them (it otherwise compiles every test unit itself).
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The standard headers most of the game's files include, precompiled once per build tree for every
# library of lumidell_module. The Clang tree (clang-tidy reads its compile commands) has none,
# which keeps a missing include an error there.
if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
  add_library(lumidell_module_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch_unit.cpp)
  target_link_libraries(lumidell_module_pch PRIVATE lumidell_options)
  target_precompile_headers(lumidell_module_pch PRIVATE <string> <vector> <algorithm> <optional> <string_view>
                            <memory> <functional> <cstdint> <cmath> <filesystem> <map> <utility> <cstdio> <set>
                            <array>)
endif()

# lumidell_module(<target> [DEPS ...])
# A library made of every .cpp below the calling folder. A folder without
# sources yet gives an INTERFACE library so dependants still link.
function(lumidell_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC lumidell_options ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    if(NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
      target_precompile_headers(${target} REUSE_FROM lumidell_module_pch)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE lumidell_options ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  endif()
endfunction()

# lumidell_test_pch(<program> <libs> <headers>)
# The test framework and a folder's rig headers are precompiled once per build tree and reused by
# every program that asks for the same headers (each precompiled header is 100-250 MB and takes
# as long to make as a few test files). The header is made by a small object library of its own,
# with the options, the test framework and the libraries of the first program that asks for it;
# the programs that reuse it get the same options from lumidell_options, and GCC's -Winvalid-pch
# (an error with LUMIDELL_WERROR) says so if one of them could not use it.
set(LUMIDELL_TEST_PCH_UNIT ${CMAKE_CURRENT_LIST_DIR}/pch_unit.cpp)
function(lumidell_test_pch program libs headers)
  set(all_headers <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <map> <memory> <functional> <filesystem>
                  ${headers})
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  string(MD5 key "${all_headers}")
  string(SUBSTRING "${key}" 0 10 key)
  set(pch lumidell_test_pch_${key})
  if(NOT TARGET ${pch})
    add_library(${pch} OBJECT ${LUMIDELL_TEST_PCH_UNIT})
    target_link_libraries(${pch} PRIVATE lumidell_options lumidell_testkit ${libs} GTest::gtest GTest::gmock)
    target_precompile_headers(${pch} PRIVATE ${all_headers})
  endif()
  target_precompile_headers(${program} REUSE_FROM ${pch})
endfunction()

# lumidell_test(<name> LABEL <unit|e2e|screenshot> [long] [store|server|account] SOURCES ... LIBS ...
#               [PCH headers...] [TIMEOUT seconds])
# One GoogleTest program; every test in it is registered with CTest under the given labels.
# `long` marks the long end-to-end runs: CI runs them on the optimised build, the sanitizer
# build runs everything else. `store`, `server` and `account` are the thread sanitizer's lane.
# The test framework and the PCH headers (the folder's rigs) are precompiled once per build tree
# (lumidell_test_pch).
function(lumidell_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABEL;SOURCES;LIBS;PCH" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Tests read the bundles the packer makes.
  lumidell_needs_to_run(${name} ${LUMIDELL_BUNDLES_STAMP})
  target_link_libraries(${name} PRIVATE lumidell_options lumidell_testkit ${ARG_LIBS} GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  lumidell_test_pch(${name} "${ARG_LIBS}" "${ARG_PCH}")
  # Test discovery keeps only the first entry of a list-valued ENVIRONMENT property, so each
  # test runs through `cmake -E env` to get all of its variables.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
                                       SDL_AUDIODRIVER=dummy LUMIDELL_RESOURCES=${PROJECT_SOURCE_DIR}/resources)
  # A long run is started first, then the runs of the game executable (seconds each, more under
  # the sanitizers), so the short ones fill the other cores around them and none of them is left
  # to run alone at the end (a clean tree has no timings of earlier runs for ctest to go by).
  set(cost 0)
  if("long" IN_LIST ARG_LABEL)
    set(cost 1000)
  elseif("e2e" IN_LIST ARG_LABEL)
    set(cost 100)
  endif()
  gtest_discover_tests(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${cost} DISCOVERY_TIMEOUT 60)
  # The labels are a list, which the discovery's properties cannot carry: a script of our own,
  # read by ctest after the discovered tests, sets them on every test of the program.
  set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_script} "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABEL}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
endfunction()
