/*
 * Forwards locking and waiting to a standard mutex and condition variable, each kept in a
 * heap-allocated state.
 */
#include "platform/threads/Lock.h"

#include <condition_variable>
#include <mutex>

namespace vell::os {

struct TLock::TState {
    std::mutex Mutex;
};

struct TCondition::TState {
    std::condition_variable Condition;
};

TLock::TLock() : FState(std::make_unique<TState>()) {}
TLock::~TLock() = default;

void TLock::lock() noexcept
{
    FState->Mutex.lock();
}

bool TLock::try_lock() noexcept
{
    return FState->Mutex.try_lock();
}

void TLock::unlock() noexcept
{
    FState->Mutex.unlock();
}

TCondition::TCondition() : FState(std::make_unique<TState>()) {}
TCondition::~TCondition() = default;

void TCondition::Wait(TLock& held) noexcept
{
    // The caller already holds the mutex, so it is adopted, not locked again.
    std::unique_lock<std::mutex> lock(held.FState->Mutex, std::adopt_lock);
    // This can wake without a notification, so callers must recheck their condition.
    FState->Condition.wait(lock);
    // Keeps the destructor from unlocking the mutex, which the caller still holds on return.
    lock.release();
}

void TCondition::NotifyOne() noexcept
{
    FState->Condition.notify_one();
}

void TCondition::NotifyAll() noexcept
{
    FState->Condition.notify_all();
}

} // namespace vell::os
