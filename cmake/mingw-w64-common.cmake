# Shared by the mingw-w64 toolchain files: each sets CMAKE_SYSTEM_PROCESSOR and ZAVRIK_TRIPLET
# and then includes this. Debian's mingw-w64 with the win32 thread model: the posix one links
# winpthreads, whose clock pulls in GetTickCount64 (Vista and later) even though the program
# starts no thread. The test programs are built the same way, so what is tested is what ships.
# Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)

foreach(tool IN ITEMS C:gcc-win32 CXX:g++-win32 RC:windres)
  string(REPLACE ":" ";" pair "${tool}")
  list(GET pair 0 language)
  list(GET pair 1 program)
  find_program(ZAVRIK_${language}_TOOL ${ZAVRIK_TRIPLET}-${program})
  if(NOT ZAVRIK_${language}_TOOL)
    message(FATAL_ERROR "${ZAVRIK_TRIPLET}-${program} not found: run scripts/setup")
  endif()
  set(CMAKE_${language}_COMPILER "${ZAVRIK_${language}_TOOL}")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${ZAVRIK_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run")
