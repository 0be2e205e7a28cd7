# zlib compiled from Debian's source package of the zlib that the native build links, which the
# test scripts unpack into build/deps/zlib (scripts/lib/deps.sh). The mingw-w64 build uses it:
# Debian's MinGW library is built without -O3 and UNALIGNED_OK and spends about a third more CPU
# time on the same deflate output. Built with the flags of Debian's own x86-64 library.
function(brv_zlib_from_source dir)
  foreach(file deflate.c zlib.h)
    if(NOT EXISTS "${dir}/${file}")
      message(FATAL_ERROR "zlib's sources are not in ${dir}. They come from Debian's source package: "
                          "run scripts/test or scripts/run once, or give -DBRV_ZLIB_SOURCE_DIR=<zlib source folder>.")
    endif()
  endforeach()
  add_library(brv_zlib STATIC
    ${dir}/adler32.c ${dir}/crc32.c ${dir}/deflate.c ${dir}/inffast.c
    ${dir}/inflate.c ${dir}/inftrees.c ${dir}/trees.c ${dir}/zutil.c)
  target_include_directories(brv_zlib SYSTEM PUBLIC ${dir})
  # Only where the processor reads unaligned words as a matter of course, as Debian decides.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    target_compile_definitions(brv_zlib PRIVATE UNALIGNED_OK)
  endif()
  # Last on the line, so they hold whatever the build type gives; warnings are upstream's.
  target_compile_options(brv_zlib PRIVATE $<$<C_COMPILER_ID:GNU,Clang>:-O3 -w>)
  add_library(ZLIB::ZLIB ALIAS brv_zlib)
endfunction()
