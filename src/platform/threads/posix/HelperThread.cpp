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

// The thread with a stack of our own mapping. The C library keeps the
// stacks it made for threads that ended, to reuse them, so memory given
// back by ending helpers would stay taken; ours goes back at the join.
struct TThread {
    pthread_t Thread{};
    void* Mapped = nullptr;
    std::size_t MappedBytes = 0;
};

// The attributes, destroyed however the start ends.
class TAttributes {
public:
    TAttributes()
    {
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
        // A guard page below the stack, as the C library's own stacks have.
        const auto guard = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* const mapped = ::mmap(nullptr, guard + HelperStackBytes, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | StackMapping, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        thread->Mapped = mapped;
        thread->MappedBytes = guard + HelperStackBytes;
        (void)::mprotect(mapped, guard, PROT_NONE);
        {
            TAttributes attributes;
            error = ::pthread_attr_setstack(attributes.Get(), static_cast<char*>(mapped) + guard, HelperStackBytes);
            if (error == 0)
                error = ::pthread_create(&thread->Thread, attributes.Get(), Begin, start.get());
        }
        if (error == EINVAL) {
            // The thread's static TLS lives in a stack given to it, and a
            // runtime with much of it (ThreadSanitizer's) needs more than
            // ours: the C library's stack, then, which it sizes for that.
            ::munmap(mapped, thread->MappedBytes);
            thread->Mapped = nullptr;
            OwnStacksRefused.store(true, std::memory_order_relaxed);
            error = StartOnLibraryStack(thread->Thread, Begin, start.get());
        }
    }
    if (error) {
        if (thread->Mapped)
            ::munmap(thread->Mapped, thread->MappedBytes);
        throw std::system_error(error, std::generic_category(), "pthread_create");
    }
    start.release();
    return reinterpret_cast<TThreadHandle>(thread.release());
}

void JoinThread(TThreadHandle handle) noexcept
{
    const std::unique_ptr<TThread> thread(reinterpret_cast<TThread*>(handle));
    ::pthread_join(thread->Thread, nullptr);
    if (thread->Mapped)
        ::munmap(thread->Mapped, thread->MappedBytes);
}

} // namespace vell::os
