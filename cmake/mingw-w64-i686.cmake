# Cross build for 32-bit Windows (x86); its programs run under Wine's 32-bit side (wine32).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ZAVRIK_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
