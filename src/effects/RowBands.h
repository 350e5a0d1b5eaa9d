#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vell::effects {

// Threads the slider effects split their rows over; 1 (the default) keeps
// every pass on the calling thread. Each row's bytes do not depend on the
// split, so every count gives the same picture.
std::int32_t Threads() noexcept;
void SetThreads(std::int32_t Count) noexcept;

// Runs Rows(First, Last) over [0, Count) in bands, one per thread, and
// returns when all are done. Small passes stay on the calling thread.
void ForRowBands(std::int32_t Count, std::size_t BytesPerRow, const std::function<void(std::int32_t, std::int32_t)>& Rows);

} // namespace vell::effects
