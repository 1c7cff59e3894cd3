# Fails unless the preset builds whole without its tests, as a packager builds it, and gives the
# program and the capture tool that scripts/run needs. The build tree OUT is kept between runs,
# so that a later run builds only what changed.
#   cmake -DSOURCE=ROOT -DPRESET=windows -DOUT=FOLDER -P check_build_without_tests.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} -B ${OUT} -DZAVRIK_TESTS=OFF
                WORKING_DIRECTORY ${SOURCE} OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the ${PRESET} preset without its tests does not configure:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${OUT}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the ${PRESET} preset without its tests does not build:\n${output}")
endif()
foreach(program IN ITEMS app/zavrik.exe tools/capture/zavrik_capture.exe)
  if(NOT EXISTS ${OUT}/${program})
    message(FATAL_ERROR "the ${PRESET} preset without its tests made no ${program}")
  endif()
endforeach()
if(EXISTS ${OUT}/tests)
  message(FATAL_ERROR "the ${PRESET} preset without its tests configured tests/ all the same")
endif()
message(STATUS "the ${PRESET} preset without its tests builds, with zavrik.exe and zavrik_capture.exe")
