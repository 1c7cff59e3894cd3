# Fails unless zavrik.exe declares its DPI awareness before it creates its first window: runs
# the driver's traced run of the program and reads the order of the two calls in Wine's relay
# trace, which the run writes to its standard error.
#   cmake -DEMULATOR=... -DDRIVER=... -DZAVRIK=... -DTRACE=FILE -P check_dpi_declaration.cmake
cmake_minimum_required(VERSION 3.25)

set(ENV{ZAVRIK_RELAY_TRACE} 1)
execute_process(COMMAND ${EMULATOR} ${DRIVER} --zavrik=${ZAVRIK} --gtest_filter=DpiDeclaration.*
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_FILE ${TRACE})
if(failed)
  message(FATAL_ERROR "the traced run failed:\n${output}\n(trace in ${TRACE})")
endif()
file(STRINGS ${TRACE} calls REGEX "Call user32\\.(SetProcessDPIAware|CreateWindowEx[AW])\\(")
list(LENGTH calls count)
if(count EQUAL 0)
  message(FATAL_ERROR "no window was created in the trace ${TRACE}")
endif()
list(GET calls 0 first)
if(NOT first MATCHES "SetProcessDPIAware")
  message(FATAL_ERROR "a window was created before SetProcessDPIAware was called (trace in ${TRACE}):\n${first}")
endif()
message(STATUS "SetProcessDPIAware was called before the first window was created")
file(REMOVE ${TRACE})
