# Fails unless every KERNEL32, USER32, GDI32 and ADVAPI32 function in IMPORTS is declared by
# mingw-w64's headers for WINNT (0x0501 for XP, 0x0502 for XP x64), which leave out what
# later Windows added. Half of the review of that list, done again whenever it changes; the
# C runtime's functions are not versioned there and stay a review by hand.
#   cmake -DCC=... -DIMPORTS=... -DWINNT=... -DOUT=FOLDER -P check_imports_declared.cmake
cmake_minimum_required(VERSION 3.25)

file(STRINGS ${IMPORTS} reviewed REGEX "^(KERNEL32|USER32|GDI32|ADVAPI32)\\.DLL ")
if(NOT reviewed)
  message(FATAL_ERROR "no system functions in ${IMPORTS}")
endif()
set(source "#include <windows.h>\n#include <wincrypt.h>\n#include <ntsecapi.h>\nvoid* const g_imports[] = {\n")
foreach(import IN LISTS reviewed)
  string(REGEX REPLACE "^[^ ]+ " "" function "${import}")
  string(APPEND source "    (void*)&${function},\n")
endforeach()
string(APPEND source "};\n")
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/imports_declared.c "${source}")

execute_process(COMMAND ${CC} -D_WIN32_WINNT=${WINNT} -DWINVER=${WINNT} -fsyntax-only
                        ${OUT}/imports_declared.c
                ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "not every function of ${IMPORTS} is declared for Windows ${WINNT}:\n${errors}")
endif()
list(LENGTH reviewed count)
message(STATUS "${count} system functions, all declared for Windows ${WINNT}")
