/*
 * Replaced operator new forms and the pixel stores' hook both ask CountOne, which keeps a tally
 * per thread and picks the allocation to fail. The hook answers with std::bad_alloc; Allocate
 * returns null, which the throwing forms turn into that exception. Arming restarts the tally and
 * disarming reads it.
 */
#include "support/FailingAllocation.h"

#include "platform/graphics/PixelMemory.h"

#include <cstdlib>
#include <new>

namespace vell::test {

namespace {

// Plain thread-locals: nothing here may allocate through operator new.
thread_local bool Armed = false;
thread_local std::int64_t Counted = 0;
thread_local std::int64_t FailAtCount = 0;

// Counts one allocation; true when it is the one to fail.
bool CountOne() noexcept
{
    if (!Armed)
        return false;
    ++Counted;
    // Equality fails a single allocation: with FailAtCount 3 the third fails and the fourth
    // succeeds. 0 never matches, as Counted is already at least 1.
    return Counted == FailAtCount;
}

void PixelHook(std::size_t /*size*/)
{
    if (CountOne())
        throw std::bad_alloc();
}

// Hooked before main, so that every store of the program counts.
const bool Hooked = [] {
    SetAllocationHook(PixelHook);
    return true;
}();

} // namespace

void ArmAllocations(std::int64_t failAt) noexcept
{
    Counted = 0;
    FailAtCount = failAt;
    Armed = true;
}

std::int64_t DisarmAllocations() noexcept
{
    Armed = false;
    // The tally stays readable until the next ArmAllocations clears it.
    return Counted;
}

} // namespace vell::test

namespace {

void* Allocate(std::size_t size) noexcept
{
    if (vell::test::CountOne())
        return nullptr;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size)
{
    if (void* bytes = Allocate(size))
        return bytes;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Memory from Allocate comes from malloc, so free must release it.
void operator delete(void* bytes) noexcept { std::free(bytes); }
void operator delete[](void* bytes) noexcept { std::free(bytes); }
void operator delete(void* bytes, std::size_t) noexcept { std::free(bytes); }
void operator delete[](void* bytes, std::size_t) noexcept { std::free(bytes); }
void operator delete(void* bytes, const std::nothrow_t&) noexcept { std::free(bytes); }
void operator delete[](void* bytes, const std::nothrow_t&) noexcept { std::free(bytes); }
