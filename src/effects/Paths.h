#pragma once

// Compilers that can build the AVX2 loops next to the portable ones; which
// of them runs is chosen when the program runs.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define VELL_HAVE_AVX2_PATH 1
#endif

namespace vell::effects {

// The instruction sets the effects' inner loops come in. Every path gives
// the same bytes; the portable one runs everywhere.
enum class TPath { Portable, Avx2 };

bool PathAvailable(TPath Path) noexcept;
// The path the effects use: the fastest available one unless a test or a
// benchmark chose another.
TPath ActivePath() noexcept;
// Chooses the path; an unavailable one falls back to the portable path.
void SelectPath(TPath Path) noexcept;

} // namespace vell::effects
