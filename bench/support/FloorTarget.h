#pragma once

// The floors the benchmarks compare against are plain passes over memory at
// the widest loads the machine has, so that they bound what any kernel could
// reach; on x86-64 they are built for AVX2 whatever the build's own target.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VELL_FLOOR_TARGET __attribute__((target("avx2")))
#define VELL_FLOOR_AVX2 1
#else
#define VELL_FLOOR_TARGET
#define VELL_FLOOR_AVX2 0
#endif
