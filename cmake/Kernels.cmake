# The kernel sets a build holds. x86-64 targets get the AVX2 and the
# AVX-512 kernels beside the portable ones; every other target (32-bit x86
# included) builds the portable ones only. The code learns which through
# VELL_AVX2_KERNELS and VELL_AVX512_KERNELS, read in
# platform/graphics/KernelSets.h alone.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VELL_AVX2_KERNELS ON)
  set(VELL_AVX512_KERNELS ON)
  add_compile_definitions(VELL_AVX2_KERNELS VELL_AVX512_KERNELS)
else()
  set(VELL_AVX2_KERNELS OFF)
  set(VELL_AVX512_KERNELS OFF)
endif()

# vell_add_avx2_sources(<target> <source>...)
# Adds files written for AVX2 to the target, built with its flags, on
# x86-64 targets only. The files keep to intrinsics, their own helpers and
# plain accessors, so that no shared inline function gets a copy built with
# AVX2 that the linker could hand to the rest of the program; the code that
# hands their kernels out is built without the flags and asks the
# processor first.
function(vell_add_avx2_sources target)
  if(VELL_AVX2_KERNELS)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-mavx2")
  endif()
endfunction()

# vell_add_avx512_sources(<target> <source>...)
# The same for files written for AVX-512's foundation, byte and word, and
# vector length parts (F, BW, VL), which every processor with AVX-512 since
# the first server ones has. GCC 12's own AVX-512 header warns of the
# variable it leaves undefined on purpose in many of its intrinsics (GCC
# bug 105593), so those two warnings are off in these files for GCC.
function(vell_add_avx512_sources target)
  if(VELL_AVX512_KERNELS)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS
      "-mavx2;-mavx512f;-mavx512bw;-mavx512vl;$<$<CXX_COMPILER_ID:GNU>:-Wno-uninitialized;-Wno-maybe-uninitialized>")
  endif()
endfunction()
