#include "platform/threads/Lock.h"

#include "platform/system/win32/WindowsApi.h"

namespace vell::os {

// The system's slim lock and condition variable. MinGW-w64's C++ library
// waits on a kernel semaphore instead, which under Wine is a request to its
// server every time, and where the server waits for a core, so does a pass.
struct TLock::TState {
    SRWLOCK Lock = SRWLOCK_INIT;
};

struct TCondition::TState {
    CONDITION_VARIABLE Condition = CONDITION_VARIABLE_INIT;
};

TLock::TLock() : FState(std::make_unique<TState>()) {}
TLock::~TLock() = default;

void TLock::lock() noexcept
{
    ::AcquireSRWLockExclusive(&FState->Lock);
}

bool TLock::try_lock() noexcept
{
    return ::TryAcquireSRWLockExclusive(&FState->Lock) != 0;
}

void TLock::unlock() noexcept
{
    ::ReleaseSRWLockExclusive(&FState->Lock);
}

TCondition::TCondition() : FState(std::make_unique<TState>()) {}
TCondition::~TCondition() = default;

void TCondition::Wait(TLock& held) noexcept
{
    ::SleepConditionVariableSRW(&FState->Condition, &held.FState->Lock, INFINITE, 0);
}

void TCondition::NotifyOne() noexcept
{
    ::WakeConditionVariable(&FState->Condition);
}

void TCondition::NotifyAll() noexcept
{
    ::WakeAllConditionVariable(&FState->Condition);
}

} // namespace vell::os
