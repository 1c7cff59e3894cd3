# Fails when an object of the program refers to the guard of a function-local static's first
# initialisation (__cxa_guard_acquire): a static with a dynamic initialiser inside a function.
# Newer compilers build that guard on condition variables, which Windows XP lacks, so the
# program has none: a global set at its first use does the same on one thread.
#   cmake -DNM=... -DOBJECTS="A.obj;B.obj;LIB.a" -P check_no_guarded_statics.cmake
cmake_minimum_required(VERSION 3.25)

set(guarded "")
foreach(object IN LISTS OBJECTS)
  execute_process(COMMAND ${NM} -A ${object} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "nm could not read ${object}")
  endif()
  string(REGEX MATCHALL "[^\n]*__cxa_guard_acquire[^\n]*" found "${symbols}")
  foreach(line IN LISTS found)
    string(REGEX REPLACE ":[^:]*$" "" where "${line}")
    list(APPEND guarded "${where}")
  endforeach()
endforeach()
if(guarded)
  list(JOIN guarded "\n  " text)
  message(FATAL_ERROR "a function-local static with a dynamic initialiser in:\n  ${text}")
endif()
list(LENGTH OBJECTS count)
message(STATUS "no guarded static in the program's ${count} objects and archives")
