# IBM Z: big-endian, so every byte the BMP reader and writer move is tried
# the other way round.
set(VELL_CROSS_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
