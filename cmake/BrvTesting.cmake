# brv_add_test(NAME src... LIBS lib...): one GoogleTest binary per subsystem.
# Natively each case becomes its own ctest entry; under Wine the whole binary is one entry,
# since every start of a Windows process costs a second or two.
function(brv_add_test name)
  cmake_parse_arguments(ARG "WINDOWS_ONLY" "" "LIBS" ${ARGN})
  if(ARG_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  # GoogleTest's header costs more to compile than most test files: precompiled once, with the
  # first test binary, and reused by all the others.
  get_property(pch_owner GLOBAL PROPERTY BRV_GTEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
    set_property(GLOBAL PROPERTY BRV_GTEST_PCH_OWNER ${name})
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE BRV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # GCC 12 misreads string copies inlined from mingw's headers as out of bounds.
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow -Wno-restrict)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
    brv_wine_test(${name})
  else()
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# brv_wine_prefixes(): the fixture that every test under Wine requires: it removes the prefixes
# of the last run and makes the template. Called once, before the test folders.
function(brv_wine_prefixes)
  set(prefixes ${CMAKE_BINARY_DIR}/wine)
  add_test(NAME brv_wine_prefixes
           COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/lib/wine-prefixes.sh ${prefixes}/template ${prefixes}/tests)
  set_tests_properties(brv_wine_prefixes PROPERTIES FIXTURES_SETUP wine_prefixes TIMEOUT 900)
endfunction()

# brv_wine_test(NAME [OWN_DISPLAY]): a test that runs under Wine gets a prefix of its own, copied
# from one template at its first use, so that tests which seed an installation, write keys or map
# drives run side by side. OWN_DISPLAY: the test starts a virtual display of its own (the GUI
# suites, whose screenshots and tray must hold only their own windows).
function(brv_wine_test name)
  cmake_parse_arguments(ARG "OWN_DISPLAY" "" "" ${ARGN})
  set(prefixes ${CMAKE_BINARY_DIR}/wine)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefixes
    ENVIRONMENT "BRV_WINEPREFIX=${prefixes}/tests/${name};BRV_WINE_TEMPLATE=${prefixes}/template")
  if(ARG_OWN_DISPLAY)
    # Started first: the longest tests, which otherwise end the run alone.
    set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:" COST 1000)
  endif()
endfunction()

# brv_gui_suite(NAME SCRIPT WORK_FOLDER TIMEOUT [STANDIN]): a GUI suite, a shell script that
# operates brimvault.exe under Wine through brvdriver.exe, in a prefix and on a display of its own;
# with STANDIN it also gets the stand-in The Bat! to seed. Its files go to WORK_FOLDER in the build.
function(brv_gui_suite name script work timeout)
  cmake_parse_arguments(ARG "STANDIN" "" "" ${ARGN})
  set(programs $<TARGET_FILE:brimvault> $<TARGET_FILE:brvdriver>)
  if(ARG_STANDIN)
    list(APPEND programs $<TARGET_FILE:thebat>)
  endif()
  add_test(NAME ${name} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${programs} ${CMAKE_BINARY_DIR}/${work})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  brv_wine_test(${name} OWN_DISPLAY)
endfunction()
