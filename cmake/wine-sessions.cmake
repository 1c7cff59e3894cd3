# Wine's side of the Windows test programs, included by tests/CMakeLists.txt in a cross build.
# Every Windows test program runs under scripts/wine-run (the build's emulator), which owns
# Wine's prefixes and sessions. A test runs in the Wine session its properties name: a fixture
# opens it, on a virtual display of its own, before the first test that needs it and ends it
# after the last, so that a run starts one display and one Wine server per prefix.
#   zavrik_wine_session(NAME [REGISTRY FILE.reg])   the session NAME, on the prefix
#       build/<preset>/wine-prefix-NAME; with REGISTRY, a variant made with that file imported
#   zavrik_wine_properties(NAME VARIABLE)   sets VARIABLE to the test properties of a test run
#       in session NAME (add your own ENVIRONMENT entries after its own)
# A session also runs a keeper program, so that its desktop stays open between programs; its
# source is beside the script that runs it.
add_executable(zavrik_wine_session_keeper WIN32 ${PROJECT_SOURCE_DIR}/scripts/wine_session_keeper.cpp)

function(zavrik_wine_session name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REGISTRY" "")
  set(prefix ${CMAKE_BINARY_DIR}/wine-prefix-${name})
  set(environment WINEPREFIX=${prefix})
  if(arg_REGISTRY)
    list(APPEND environment ZAVRIK_WINE_REGISTRY=${arg_REGISTRY})
  endif()
  add_test(NAME WineSession.${name}.Open
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --hold $<TARGET_FILE:zavrik_wine_session_keeper>)
  add_test(NAME WineSession.${name}.Close COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --release)
  set_tests_properties(WineSession.${name}.Open PROPERTIES FIXTURES_SETUP wine_session_${name})
  set_tests_properties(WineSession.${name}.Close PROPERTIES FIXTURES_CLEANUP wine_session_${name})
  # Making the template for the first time takes about half a minute.
  set_tests_properties(WineSession.${name}.Open WineSession.${name}.Close PROPERTIES
    ENVIRONMENT "${environment}"
    ENVIRONMENT_MODIFICATION DISPLAY=unset:
    TIMEOUT 600)
  set_property(GLOBAL PROPERTY zavrik_wine_prefix_${name} ${prefix})
endfunction()

function(zavrik_wine_properties name variable)
  get_property(prefix GLOBAL PROPERTY zavrik_wine_prefix_${name})
  if(NOT prefix)
    message(FATAL_ERROR "no Wine session named ${name}")
  endif()
  set(${variable} FIXTURES_REQUIRED wine_session_${name} ENVIRONMENT WINEPREFIX=${prefix} PARENT_SCOPE)
endfunction()
