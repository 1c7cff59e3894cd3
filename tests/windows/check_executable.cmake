# Fails unless EXE is the GUI program for ARCH (x64 or x86) that Zavrik ships: a PE image for
# that processor, stating the oldest Windows it runs on, hardened, with no debug information,
# and importing exactly the functions listed in IMPORTS (reviewed as present on that Windows).
#   cmake -DOBJDUMP=... -DARCH=x64|x86 -DWINDOWS_VERSION=5.2 -DEXE=... -DIMPORTS=... -P check_executable.cmake
# WINDOWS_VERSION is the build's choice of its oldest Windows, made once in the root CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

# Flags of the file header's Characteristics and of the optional header's DllCharacteristics.
set(relocs_stripped 0x0001)
set(large_address_aware 0x0020)
set(high_entropy_va 0x0020)
set(dynamic_base 0x0040)
set(nx_compat 0x0100)
set(no_seh 0x0400)
set(terminal_server_aware 0x8000)

# What each processor's executable must be. x64 Windows began with XP x64 / Server 2003 SP1
# (5.2); the x86 program starts on XP (5.1). High-entropy ASLR exists only for 64-bit images,
# and NO_SEH matters only for 32-bit ones, where handlers are registered on the stack.
set(common_flags dynamic_base nx_compat terminal_server_aware)
if(ARCH STREQUAL "x64")
  set(format pei-x86-64)
  set(windows_name "Windows XP x64")
  set(dll_flags ${common_flags} high_entropy_va)
elseif(ARCH STREQUAL "x86")
  set(format pei-i386)
  set(windows_name "Windows XP")
  set(dll_flags ${common_flags} no_seh)
else()
  message(FATAL_ERROR "ARCH must be x64 or x86, not '${ARCH}'")
endif()

if(NOT WINDOWS_VERSION MATCHES "^[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "WINDOWS_VERSION must be MAJOR.MINOR, not '${WINDOWS_VERSION}'")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${EXE}")
endif()
execute_process(COMMAND ${OBJDUMP} -h ${EXE} OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not list the sections of ${EXE}")
endif()

# The hexadecimal value objdump prints after LABEL, as a number, in `out`.
function(header_value label out)
  if(NOT headers MATCHES "\n${label}[ \t]+(0x)?([0-9a-fA-F]+)")
    message(FATAL_ERROR "no ${label} in the PE header")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_2}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

set(problems "")

if(NOT headers MATCHES "file format ${format}\n")
  list(APPEND problems "not a ${format} executable")
endif()
if(NOT headers MATCHES "\nSubsystem[ \t]+00000002")
  list(APPEND problems "not a GUI subsystem executable")
endif()

# The version Windows checks before it loads the program, and the one it takes as the
# program's target: both the true minimum.
foreach(kind IN ITEMS OS Subsystem)
  string(REPLACE OS OSystem label ${kind})
  if(NOT headers MATCHES "\nMajor${label}Version[ \t]+([0-9]+)\nMinor${label}Version[ \t]+([0-9]+)")
    message(FATAL_ERROR "no ${kind} version in the PE header")
  endif()
  if(NOT "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}" STREQUAL WINDOWS_VERSION)
    list(APPEND problems "${kind} version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}, not ${WINDOWS_VERSION}")
  endif()
endforeach()

# Large-address-aware: without it a 32-bit program gets 2 GiB of address space even on 64-bit
# Windows, and a 64-bit one stays below 2 GiB. Relocations kept: without them ASLR cannot
# move the image.
header_value(Characteristics characteristics)
math(EXPR flag "${characteristics} & ${large_address_aware}")
if(NOT flag)
  list(APPEND problems "not large-address-aware")
endif()
math(EXPR flag "${characteristics} & ${relocs_stripped}")
if(flag)
  list(APPEND problems "relocations stripped")
endif()
if(NOT headers MATCHES "\nEntry 5 [0-9a-fA-F]+ 0*[1-9a-fA-F][0-9a-fA-F]* Base Relocation Directory")
  list(APPEND problems "no base relocations")
endif()

header_value(DllCharacteristics dll_characteristics)
foreach(name IN LISTS dll_flags)
  math(EXPR flag "${dll_characteristics} & ${${name}}")
  if(NOT flag)
    string(TOUPPER "${name}" upper)
    list(APPEND problems "not marked ${upper}")
  endif()
endforeach()

if(NOT headers MATCHES "\nEntry 6 [0-9a-fA-F]+ 0+ Debug Directory")
  list(APPEND problems "has a debug directory")
endif()
string(REGEX MATCHALL "\n +[0-9]+ +\\.z?debug[^ \n]*" debug_sections "${sections}")
if(debug_sections)
  list(TRANSFORM debug_sections REPLACE "\n +[0-9]+ +" "")
  list(JOIN debug_sections ", " names)
  list(APPEND problems "has debug sections: ${names}")
endif()

# The imports, "DLL function" each, in either of objdump's formats.
include(${CMAKE_CURRENT_LIST_DIR}/objdump_imports.cmake)
zavrik_objdump_imports("${headers}" imported)

file(STRINGS ${IMPORTS} reviewed REGEX "^[^#]")
list(SORT imported)
list(SORT reviewed)
set(unreviewed ${imported})
list(REMOVE_ITEM unreviewed ${reviewed})
set(gone ${reviewed})
list(REMOVE_ITEM gone ${imported})
foreach(import IN LISTS unreviewed)
  list(APPEND problems "imports ${import}, not in ${IMPORTS}: check that ${windows_name} has it, then add it")
endforeach()
foreach(import IN LISTS gone)
  list(APPEND problems "no longer imports ${import}: remove it from ${IMPORTS}")
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${EXE}:\n  ${text}")
endif()
list(LENGTH imported count)
string(TOUPPER "${dll_flags}" flags)
list(JOIN flags ", " flags)
message(STATUS "${format} for ${windows_name} (${WINDOWS_VERSION}), ${flags}, large-address-aware, "
               "${count} imports, all reviewed")
