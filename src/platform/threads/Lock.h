#pragma once

#include <memory>
#include <mutex>

// The lock and the condition the pool's threads wait on between passes and
// at a pass's end. One form per system: posix/, win32/.
namespace vell::os {

class TCondition;

// A lock for std::lock_guard, std::unique_lock and std::try_to_lock.
class TLock {
public:
    TLock();
    ~TLock();
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

    void lock() noexcept;
    bool try_lock() noexcept;
    void unlock() noexcept;

private:
    friend class TCondition;
    struct TState;
    const std::unique_ptr<TState> FState;
};

class TCondition {
public:
    TCondition();
    ~TCondition();
    TCondition(const TCondition&) = delete;
    TCondition& operator=(const TCondition&) = delete;

    // Until Ready() holds, with Held's lock given up while waiting.
    template <typename F>
    void Wait(std::unique_lock<TLock>& Held, F Ready) noexcept
    {
        while (!Ready())
            Wait(*Held.mutex());
    }
    void NotifyOne() noexcept;
    void NotifyAll() noexcept;

private:
    // Once, given up while waiting; it may return unnotified.
    void Wait(TLock& Held) noexcept;

    struct TState;
    const std::unique_ptr<TState> FState;
};

} // namespace vell::os
