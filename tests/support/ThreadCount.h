#pragma once

#include "platform/threads/WorkerPool.h"

#include <cstdint>

namespace vell::test {

// Gives the passes back the thread count they had, however the test ends,
// so that the tests after it run as configured.
class TThreadCountScope {
public:
    TThreadCountScope() = default;
    explicit TThreadCountScope(std::int32_t Count) { threads::SetCount(Count); }
    TThreadCountScope(const TThreadCountScope&) = delete;
    TThreadCountScope& operator=(const TThreadCountScope&) = delete;
    ~TThreadCountScope() { threads::SetCount(FSaved); }

private:
    std::int32_t FSaved = threads::Count();
};

} // namespace vell::test
