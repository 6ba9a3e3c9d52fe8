# Shared build helpers: module tests, fuzz targets and benchmarks.

set(PROJECT_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/scripts/lsan.supp)
set(PROJECT_TEST_ENV
    "LSAN_OPTIONS=suppressions=${PROJECT_LSAN_SUPPRESSIONS}:print_suppressions=0"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "SDL_VIDEODRIVER=offscreen"
    "SDL_AUDIODRIVER=dummy"
    "LIBGL_ALWAYS_SOFTWARE=1")

# project_module_layout(<dir> SOURCES <var> INCLUDE_DIRS <var> [SUBFOLDERS_ONLY])
# A module of folders: its sources are every .cpp under <dir> outside tests/ and fuzz/, its include
# path <dir> and every folder below it but those (SUBFOLDERS_ONLY leaves <dir> itself out), so code
# includes a header by its class name alone.
function(project_module_layout dir)
  cmake_parse_arguments(ARG "SUBFOLDERS_ONLY" "SOURCES;INCLUDE_DIRS" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "(^|/)(tests|fuzz)/")
  list(TRANSFORM sources PREPEND ${dir}/)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*)
  set(include_dirs "")
  if(NOT ARG_SUBFOLDERS_ONLY)
    set(include_dirs ${dir})
  endif()
  foreach(entry ${entries})
    if(IS_DIRECTORY ${dir}/${entry} AND NOT entry MATCHES "(^|/)(tests|fuzz)(/|$)")
      list(APPEND include_dirs ${dir}/${entry})
    endif()
  endforeach()
  set(${ARG_SOURCES} ${sources} PARENT_SCOPE)
  set(${ARG_INCLUDE_DIRS} ${include_dirs} PARENT_SCOPE)
endfunction()

# Test code names its folders through macros that are read at run time from <executable>.paths beside
# each test executable (cmake/testpaths): no compiled object holds the checkout's own path, so a fresh
# clone in another folder still hits the compiler cache.
set(PROJECT_TEST_PATHS_DIR ${CMAKE_CURRENT_LIST_DIR}/testpaths)

# project_test_path(<target> <NAME> <path>): in <target>'s code NAME is an expression (const char*)
# giving <path>, e.g. std::string(NAME) + "/file". <path> may hold generator expressions.
function(project_test_path target name path)
  target_compile_definitions(${target} PRIVATE "${name}=::project_test::testPath(\"${name}\")")
  set_property(TARGET ${target} APPEND PROPERTY PROJECT_TEST_PATHS "${name}=${path}")
endfunction()

# project_add_tests(<prefix> DIR <dir> LIBS <libs...>)
# Every <dir>/*.cpp is a test source. The file name picks the label and the executable:
# gl_*.cpp -> <prefix>_gl_tests (label gl), likewise audio_, net_, e2e_; anything else -> unit.
# <dir>/fuzz/fuzz_*.cpp each become a libFuzzer target run briefly under the label fuzz,
# seeded from <dir>/fuzz/corpus_<name>/ when that folder exists.
function(project_add_tests prefix)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  if(NOT PROJECT_TESTS)
    return()
  endif()
  if(NOT TARGET project_test_paths)
    add_library(project_test_paths STATIC ${PROJECT_TEST_PATHS_DIR}/ProjectTestPaths.cpp)
    target_include_directories(project_test_paths PUBLIC ${PROJECT_TEST_PATHS_DIR})
    # Found through the include path, so the command line names no folder of the checkout.
    target_compile_options(project_test_paths INTERFACE "SHELL:-include ProjectTestPaths.h")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(labels unit gl audio net e2e)
  foreach(label ${labels})
    set(files_${label} "")
  endforeach()
  foreach(src ${sources})
    get_filename_component(name ${src} NAME)
    set(picked unit)
    foreach(label gl audio net e2e)
      if(name MATCHES "^${label}_")
        set(picked ${label})
      endif()
    endforeach()
    if(name STREQUAL "test_main.cpp")
      continue()
    endif()
    list(APPEND files_${picked} ${src})
  endforeach()
  foreach(label ${labels})
    if(files_${label})
      set(target ${prefix}_${label}_tests)
      add_executable(${target} ${files_${label}})
      if(EXISTS ${ARG_DIR}/test_main.cpp)
        target_sources(${target} PRIVATE ${ARG_DIR}/test_main.cpp)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
      else()
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
      endif()
      target_link_libraries(${target} PRIVATE project_test_paths)
      project_test_path(${target} TEST_SOURCE_DIR ${ARG_DIR})
      project_test_path(${target} TEST_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR})
      project_test_path(${target} PROJECT_BUILD_DIR ${CMAKE_BINARY_DIR})
      file(GENERATE OUTPUT $<TARGET_FILE:${target}>.paths
           CONTENT "$<JOIN:$<TARGET_GENEX_EVAL:${target},$<TARGET_PROPERTY:${target},PROJECT_TEST_PATHS>>,\n>\n")
      # Outside the audio tests OpenAL Soft gets its silent back end: a real device's mixer threads
      # still running at exit upset the leak checker.
      set(test_env ${PROJECT_TEST_ENV})
      if(NOT label STREQUAL "audio")
        list(APPEND test_env "ALSOFT_DRIVERS=null")
      endif()
      # clang 14's leak checker can crash at exit on the GL driver's worker threads (dynamic TLS with
      # Debian 12's glibc); GL and end-to-end runs keep AddressSanitizer but skip the exit-time leak scan.
      if(label STREQUAL "gl" OR label STREQUAL "e2e")
        list(TRANSFORM test_env REPLACE "detect_leaks=1" "detect_leaks=0")
      endif()
      # The environment goes in through env(1) as the tests' launcher: a list handed to the
      # discovery's ENVIRONMENT property loses all but its first entry on the way.
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;${test_env}")
      # Scripted players play whole levels on the software GL: a loaded 2-core machine needs the room.
      set(test_timeout 300)
      if(label STREQUAL "e2e")
        set(test_timeout 900)
      endif()
      gtest_discover_tests(${target}
          TEST_PREFIX "${prefix}."
          DISCOVERY_MODE PRE_TEST
          DISCOVERY_TIMEOUT 60
          PROPERTIES LABELS ${label} TIMEOUT ${test_timeout})
    endif()
  endforeach()
  if(PROJECT_FUZZ)
    file(GLOB fuzzers CONFIGURE_DEPENDS ${ARG_DIR}/fuzz/fuzz_*.cpp)
    foreach(src ${fuzzers})
      get_filename_component(name ${src} NAME_WE)
      set(target ${prefix}_${name})
      add_executable(${target} ${src})
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${target} PRIVATE ${ARG_LIBS} Threads::Threads)
      # New inputs go to a folder in the build tree; the checked-in seeds are only read.
      set(corpus ${ARG_DIR}/fuzz/corpus_${name})
      set(work_corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${name})
      file(MAKE_DIRECTORY ${work_corpus})
      set(run_args -max_total_time=10 -rss_limit_mb=2048 -timeout=10 ${work_corpus})
      if(EXISTS ${corpus})
        list(APPEND run_args ${corpus})
      endif()
      set(fuzz_env ${PROJECT_TEST_ENV} "ALSOFT_DRIVERS=null")
      # A target that draws has the GL driver's threads, which clang 14's exit-time leak scan cannot walk.
      file(READ ${src} fuzz_source)
      if(fuzz_source MATCHES "OffscreenGL")
        list(TRANSFORM fuzz_env REPLACE "detect_leaks=1" "detect_leaks=0")
        list(INSERT run_args 0 -detect_leaks=0)
      endif()
      add_test(NAME ${target} COMMAND ${target} ${run_args})
      set_tests_properties(${target} PROPERTIES LABELS fuzz ENVIRONMENT "${fuzz_env}" TIMEOUT 120)
    endforeach()
  endif()
endfunction()

# project_add_bundle(<target> NAME <game> RESOURCES <dir> OUT <dir> CONTACT_SHEET <png>)
# Generates a game's bundle from <dir>/bundle.manifest with bundlegen, again whenever bundlegen or a
# file of the resources folder changes.
function(project_add_bundle target)
  cmake_parse_arguments(ARG "" "NAME;RESOURCES;OUT;CONTACT_SHEET" "" ${ARGN})
  set(stamp ${ARG_OUT}.stamp)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${ARG_RESOURCES}/*)
  list(FILTER inputs EXCLUDE REGEX "CMakeLists\\.txt$")
  add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:bundlegen>
              --manifest ${ARG_RESOURCES}/bundle.manifest
              --resources ${ARG_RESOURCES}
              --out ${ARG_OUT}
              --contact-sheet ${ARG_CONTACT_SHEET}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS bundlegen ${inputs}
      COMMENT "Generating the ${ARG_NAME} bundle"
      VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()

# project_add_benchmark(<name> SOURCES <files...> LIBS <libs...>): Google Benchmark, release builds only.
function(project_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT PROJECT_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

find_package(Threads REQUIRED)
