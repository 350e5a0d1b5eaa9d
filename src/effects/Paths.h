#pragma once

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
