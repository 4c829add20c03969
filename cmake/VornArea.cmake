# Helpers that declare an area's libraries, programs, tests and benchmarks with
# explicit source lists and the shared options.

add_library(vorn_options INTERFACE)
target_compile_features(vorn_options INTERFACE cxx_std_20)
# -fPIC last on every target, programs included: the shared precompiled headers
# below are only valid for units compiled with the same code model.
target_compile_options(vorn_options INTERFACE -Wall -Wextra -Wno-unused-parameter -fPIC)
# Clang 14 also asks for the members a designated initializer leaves to their
# defaults; GCC asks only where an initializer stops short by position.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(vorn_options INTERFACE -Wno-missing-field-initializers)
endif()
target_include_directories(vorn_options INTERFACE ${PROJECT_SOURCE_DIR})
# UBSan without its null, alignment and pointer-overflow checks, which guard every
# load, store and pointer step and make up a third of the tree's code: a null
# dereference still ends the test (with a segmentation fault), and x86-64 reads
# unaligned data as it is; what UBSan is there for (overflow, shifts, bounds, enum
# and bool values, casts, dynamic types, missing returns) stays.
if(VORN_SANITIZERS)
  target_compile_options(vorn_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize=null,alignment,pointer-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(vorn_options INTERFACE -fsanitize=address,undefined)
endif()

# lld links the sanitizer builds several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" VORN_HAS_LLD)
if(VORN_HAS_LLD)
  target_link_options(vorn_options INTERFACE -fuse-ld=lld)
endif()

# Qt code: no implicit conversions between QString and 8-bit text, and no string
# builder (cmake/pch_concat.h: every concatenation yields the finished string).
add_library(vorn_qt_options INTERFACE)
target_compile_definitions(vorn_qt_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
target_link_libraries(vorn_qt_options INTERFACE vorn_options)

set(VORN_PCH_CORE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
set(VORN_PCH_GUI ${PROJECT_SOURCE_DIR}/cmake/pch_gui.h)
set(VORN_PCH_PLAIN ${PROJECT_SOURCE_DIR}/cmake/pch_plain.h)

# One precompiled header per kind, built once and reused by every target of that
# kind: a header per target would cost a few hundred megabytes each in the
# sanitizer build. An area whose options change the compiled code (another
# execution character set, say) declares its own owner with vorn_pch_owner and
# names it with PCH in its targets.
#   vorn_pch_owner(name KIND plain|core|paint|gui [LIBS ...] [HEADER file] [OPTIONS ...])
# HEADER replaces the kind's header; OPTIONS are compile options the units that
# reuse it must share.
function(vorn_pch_owner name)
  cmake_parse_arguments(A "" "KIND;HEADER" "LIBS;OPTIONS" ${ARGN})
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  set_target_properties(${name} PROPERTIES VORN_ROLE build)
  _vorn_kind_links(${name} ${A_KIND})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE ${A_OPTIONS})
  if(A_HEADER)
    target_precompile_headers(${name} PRIVATE ${A_HEADER})
  elseif(A_KIND STREQUAL "plain")
    target_precompile_headers(${name} PRIVATE ${VORN_PCH_PLAIN})
  elseif(A_KIND STREQUAL "core" OR A_KIND STREQUAL "paint")
    target_precompile_headers(${name} PRIVATE ${VORN_PCH_CORE})
  else()
    target_precompile_headers(${name} PRIVATE ${VORN_PCH_GUI})
  endif()
endfunction()

# vorn_library(name KIND plain|core|paint|gui SOURCES ... [PUBLIC ...] [PRIVATE ...] [SHARED] [PCH owner])
#   plain: no Qt at all; core: Qt Core only (logic); paint: Qt Gui without widgets
#   (pages, images, PDF); gui: may use Qt Widgets (windows).
function(vorn_library name)
  cmake_parse_arguments(A "SHARED" "KIND;PCH" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT A_KIND)
    set(A_KIND core)
  endif()
  if(NOT A_SOURCES)
    # Headers only: an interface target that carries its links and options.
    add_library(${name} INTERFACE)
    _vorn_kind_links_interface(${name} ${A_KIND})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC})
    set_target_properties(${name} PROPERTIES VORN_ROLE library VORN_KIND ${A_KIND})
    return()
  endif()
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  _vorn_kind(${name} ${A_KIND} "${A_PCH}")
  target_link_libraries(${name} PUBLIC ${A_PUBLIC} PRIVATE ${A_PRIVATE})
  set_target_properties(${name} PROPERTIES VORN_ROLE library VORN_KIND ${A_KIND})
endfunction()

# The one way a program, test, test-support library or benchmark is declared:
# parses KIND, PCH, SOURCES and LIBS, creates the target of TYPE (executable or
# static), gives it its kind's options and links, and records its role.
macro(_vorn_declare name type role default_kind)
  cmake_parse_arguments(A "" "KIND;PCH;SHARDS" "SOURCES;LIBS;ENV;DEFINITIONS;SYSTEM_INCLUDES" ${ARGN})
  if(NOT A_KIND)
    set(A_KIND ${default_kind})
  endif()
  if(${type} STREQUAL "executable")
    add_executable(${name} ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  # Tests reuse the test headers of their kind (GoogleTest and GoogleMock parsed once)
  # and compile with the tests' options; one that names its own owner keeps the
  # owner's.
  if(NOT A_PCH AND "${role}" STREQUAL "test")
    _vorn_kind(${name} ${A_KIND} vorn_pch_test_${A_KIND})
    target_compile_options(${name} PRIVATE ${VORN_TEST_OPTIONS})
  else()
    _vorn_kind(${name} ${A_KIND} "${A_PCH}")
  endif()
  set_target_properties(${name} PROPERTIES VORN_ROLE ${role} VORN_KIND ${A_KIND})
  # Said in the declaration itself, so that a build without tests never names a
  # target it did not create.
  if(A_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${A_DEFINITIONS})
  endif()
  if(A_SYSTEM_INCLUDES)
    target_include_directories(${name} SYSTEM PRIVATE ${A_SYSTEM_INCLUDES})
  endif()
endmacro()

# vorn_program(name KIND plain|core|paint|gui SOURCES ... [LIBS ...] [PCH owner])
function(vorn_program name)
  _vorn_declare(${name} executable program gui ${ARGN})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# vorn_test(name [KIND ...] SOURCES ... [LIBS ...] [ENV ...] [PCH owner] [SHARDS n]
#           [DEFINITIONS ...] [SYSTEM_INCLUDES ...])
# One executable per folder of tests (or per group of units), run once as one CTest:
# a process per test case would pay the sanitizers' and Qt's start-up thousands of
# times. GoogleTest prints the name of every failing case, and ctest shows that
# output when the program fails. A program that runs for minutes (the menu tests,
# which open every window) is split with SHARDS into n CTests, name_0 .. name_n-1,
# each running its share of the cases through GoogleTest's sharding; they are
# started first, so that a long one never runs alone at the end of a parallel run.
# Tests keep secrets in the owner-only file under their own data root, never in the
# keyring of the desktop they run on (VORN_SECRETS=file).
function(vorn_test name)
  if(NOT VORN_TESTS)
    return()
  endif()
  _vorn_declare(${name} executable test core ${ARGN})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(A_SHARDS GREATER 1)
    math(EXPR last "${A_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT 900 COST 1000
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORN_SECRETS=file;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard};${A_ENV}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORN_SECRETS=file;${A_ENV}")
  endif()
endfunction()

# vorn_test_support(name [KIND ...] SOURCES ... [LIBS ...]): code that tests of
# several folders share (a test server, a fixture); built only with the tests.
function(vorn_test_support name)
  if(NOT VORN_TESTS)
    return()
  endif()
  _vorn_declare(${name} static test core ${ARGN})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# vorn_benchmark(name SOURCES ... [LIBS ...] [PCH owner]): measured in a Release build.
# In a tree with tests too (the optimised test tree of scripts/test.sh) each benchmark
# is also a CTest that runs it once at its small size (VORN_BENCH_PEQUENO,
# bench/tamanhobench.h): a benchmark that stops fails the test run. A benchmark that
# needs a display platform sets it itself.
function(vorn_benchmark name)
  if(NOT VORN_BENCHMARKS)
    return()
  endif()
  _vorn_declare(${name} executable benchmark core ${ARGN})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  if(VORN_TESTS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS benchmark
      ENVIRONMENT "VORN_BENCH_PEQUENO=1;VORN_SECRETS=file")
  endif()
endfunction()

function(_vorn_kind_links target kind)
  if(kind STREQUAL "plain")
    target_link_libraries(${target} PUBLIC vorn_options)
  elseif(kind STREQUAL "core")
    target_link_libraries(${target} PUBLIC vorn_qt_options Qt6::Core)
  elseif(kind STREQUAL "paint")
    target_link_libraries(${target} PUBLIC vorn_qt_options Qt6::Core Qt6::Gui)
  elseif(kind STREQUAL "gui")
    target_link_libraries(${target} PUBLIC vorn_qt_options Qt6::Core Qt6::Gui Qt6::Widgets)
  else()
    message(FATAL_ERROR "unknown kind '${kind}' for ${target}")
  endif()
endfunction()

function(_vorn_kind_links_interface target kind)
  if(kind STREQUAL "plain")
    target_link_libraries(${target} INTERFACE vorn_options)
  elseif(kind STREQUAL "core")
    target_link_libraries(${target} INTERFACE vorn_qt_options Qt6::Core)
  elseif(kind STREQUAL "paint")
    target_link_libraries(${target} INTERFACE vorn_qt_options Qt6::Core Qt6::Gui)
  else()
    target_link_libraries(${target} INTERFACE vorn_qt_options Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
endfunction()

# _vorn_declares_qobject(target out): whether a source of target, or the header
# beside it, declares a Qt meta-object (what moc compiles). Two window targets in
# three declare none, mostly tests; without moc they skip a generation step and an
# empty unit each, in every tree.
function(_vorn_declares_qobject target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    get_filename_component(base ${path} NAME_WLE)
    get_filename_component(folder ${path} DIRECTORY)
    foreach(file ${path} ${folder}/${base}.h ${folder}/${base}.hpp ${folder}/${base}_p.h)
      if(EXISTS ${file})
        file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(found)
          set(${out} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_vorn_kind target kind pch)
  _vorn_kind_links(${target} ${kind})
  if(kind STREQUAL "gui")
    _vorn_declares_qobject(${target} moc)
    if(moc)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
  endif()
  if(NOT pch)
    set(pch vorn_pch_${kind})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# The tests' own precompiled headers: the kind's header with GoogleTest and
# GoogleMock, compiled with the tests' options. Called once GTest is found.
function(vorn_test_pch_owners)
  foreach(kind plain core paint gui)
    set(header ${PROJECT_SOURCE_DIR}/cmake/pch_test_core.h)
    if(kind STREQUAL "plain")
      set(header ${PROJECT_SOURCE_DIR}/cmake/pch_test_plain.h)
    elseif(kind STREQUAL "gui")
      set(header ${PROJECT_SOURCE_DIR}/cmake/pch_test_gui.h)
    endif()
    vorn_pch_owner(vorn_pch_test_${kind} KIND ${kind} HEADER ${header}
      LIBS GTest::gtest GTest::gmock OPTIONS ${VORN_TEST_OPTIONS})
  endforeach()
endfunction()

vorn_pch_owner(vorn_pch_plain KIND plain)
vorn_pch_owner(vorn_pch_core KIND core)
vorn_pch_owner(vorn_pch_paint KIND paint)
vorn_pch_owner(vorn_pch_gui KIND gui)
