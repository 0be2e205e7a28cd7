# ISA-L compiled from Debian's source package of the libisal that the native build links, which
# the test scripts unpack into build/deps/isal (scripts/lib/deps.sh). Debian ships no MinGW build
# of it. Its own makefile knows the assembler files and their flags for a win64 target; it is
# run with this build's compiler and archiver, its objects kept in this build folder.
function(brv_isal_from_source dir)
  foreach(file Makefile.unx include/igzip_lib.h)
    if(NOT EXISTS "${dir}/${file}")
      message(FATAL_ERROR "ISA-L's sources are not in ${dir}. They come from Debian's source package: "
                          "run scripts/test or scripts/run once, or give -DBRV_ISAL_SOURCE_DIR=<isa-l source folder>.")
    endif()
  endforeach()
  find_program(BRV_NASM nasm REQUIRED)
  find_program(BRV_MAKE NAMES gmake make REQUIRED)
  set(out ${CMAKE_BINARY_DIR}/isal)
  set(lib ${out}/libisal.a)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.c ${dir}/*.asm ${dir}/*.h ${dir}/*.inc)
  add_custom_command(
    OUTPUT ${lib}
    COMMAND ${BRV_MAKE} -s -C ${dir} -f Makefile.unx arch=mingw AS=${BRV_NASM}
            CC=${CMAKE_C_COMPILER} AR=${CMAKE_AR} O=${out}/obj lib_name=${lib} ${lib}
    DEPENDS ${sources}
    COMMENT "Building ISA-L from ${dir}"
    VERBATIM)
  add_custom_target(brv_isal_build DEPENDS ${lib})
  add_library(brv_isal STATIC IMPORTED GLOBAL)
  set_target_properties(brv_isal PROPERTIES IMPORTED_LOCATION ${lib})
  target_include_directories(brv_isal SYSTEM INTERFACE ${dir}/include)
  add_dependencies(brv_isal brv_isal_build)
  add_library(ISAL::ISAL ALIAS brv_isal)
  file(READ ${dir}/configure.ac configure)
  string(REGEX MATCH "AC_INIT\\(\\[libisal\\],[ \t\r\n]*\\[([0-9]+)\\.([0-9]+)" init "${configure}")
  set(version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
  set(BRV_ISAL_VERSION ${version} PARENT_SCOPE)
endfunction()
