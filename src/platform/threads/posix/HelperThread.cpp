#include "platform/threads/HelperThread.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <new>
#include <system_error>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace vell::os {

namespace {

// Linux and the BSDs mark a stack's mapping as one; macOS has no such mark,
// and any mapping serves there.
#ifdef MAP_STACK
constexpr int StackMapping = MAP_STACK;
#else
constexpr int StackMapping = 0;
#endif

struct TStart {
    void (*Body)(void*);
    void* Argument;
};

extern "C" void* Begin(void* start)
{
    const std::unique_ptr<TStart> owned(static_cast<TStart*>(start));
    owned->Body(owned->Argument);
    return nullptr;
}

// A stack of our own mapping, with a guard page below it as the C
// library's own stacks have; unmapped with its owner. The C library keeps
// the stacks it made for threads that ended, to reuse them, so memory
// given back by ending helpers would stay taken; ours goes back at the join.
class TOwnStack {
public:
    TOwnStack() = default;
    TOwnStack(const TOwnStack&) = delete;
    TOwnStack& operator=(const TOwnStack&) = delete;
    ~TOwnStack() { Unmap(); }

    // Throws std::bad_alloc when the system has no room for it.
    void Map()
    {
        FGuard = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* const mapped = ::mmap(nullptr, FGuard + HelperStackBytes, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | StackMapping, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        FMapped = mapped;
        (void)::mprotect(mapped, FGuard, PROT_NONE);
    }
    void Unmap() noexcept
    {
        if (FMapped)
            ::munmap(FMapped, FGuard + HelperStackBytes);
        FMapped = nullptr;
    }
    void* Base() const noexcept { return static_cast<char*>(FMapped) + FGuard; }

private:
    void* FMapped = nullptr;
    std::size_t FGuard = 0;
};

struct TThread {
    pthread_t Thread{};
    TOwnStack Stack; // unused on the C library's stack
};

// The attributes, destroyed however the start ends.
class TAttributes {
public:
    TAttributes()
    {
        // The pthread calls return their error number rather than setting errno. A throw here also
        // skips the destructor, so only initialised attributes are destroyed.
        if (const int error = ::pthread_attr_init(&FAttributes))
            throw std::system_error(error, std::generic_category(), "pthread_attr_init");
    }
    TAttributes(const TAttributes&) = delete;
    TAttributes& operator=(const TAttributes&) = delete;
    ~TAttributes() { ::pthread_attr_destroy(&FAttributes); }
    pthread_attr_t* Get() noexcept { return &FAttributes; }

private:
    pthread_attr_t FAttributes;
};

// Set once a stack of ours was refused: the runtime's static TLS does not
// fit in one, so later threads take the C library's at once.
std::atomic<bool> OwnStacksRefused{false};

// A thread on the C library's stack, sized as ours where the system allows.
int StartOnLibraryStack(pthread_t& thread, void* (*begin)(void*), void* start)
{
    TAttributes attributes;
    // Refused only below the system's minimum; the default is then kept.
    (void)::pthread_attr_setstacksize(attributes.Get(), HelperStackBytes);
    return ::pthread_create(&thread, attributes.Get(), begin, start);
}

} // namespace

TThreadHandle StartThread(void (*body)(void*), void* argument)
{
    auto thread = std::make_unique<TThread>();
    auto start = std::make_unique<TStart>(TStart{body, argument});
    int error = 0;
    if (OwnStacksRefused.load(std::memory_order_relaxed)) {
        error = StartOnLibraryStack(thread->Thread, Begin, start.get());
    } else {
        thread->Stack.Map();
        {
            TAttributes attributes;
            error = ::pthread_attr_setstack(attributes.Get(), thread->Stack.Base(), HelperStackBytes);
            if (error == 0)
                error = ::pthread_create(&thread->Thread, attributes.Get(), Begin, start.get());
        }
        if (error == EINVAL) {
            // The thread's static TLS lives in a stack given to it, and a
            // runtime with much of it (ThreadSanitizer's) needs more than
            // ours: the C library's stack, then, which it sizes for that.
            thread->Stack.Unmap();
            OwnStacksRefused.store(true, std::memory_order_relaxed);
            error = StartOnLibraryStack(thread->Thread, Begin, start.get());
        }
    }
    if (error)
        throw std::system_error(error, std::generic_category(), "pthread_create");
    start.release();
    return reinterpret_cast<TThreadHandle>(thread.release());
}

void JoinThread(TThreadHandle handle) noexcept
{
    const std::unique_ptr<TThread> thread(reinterpret_cast<TThread*>(handle));
    ::pthread_join(thread->Thread, nullptr);
}

} // namespace vell::os
