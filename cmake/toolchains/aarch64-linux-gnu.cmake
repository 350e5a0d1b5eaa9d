# 64-bit ARM: long double is not the 80-bit format there, and the effects
# take their portable path.
set(VELL_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
