/*
 * Starts and joins POSIX threads. The body and its argument travel to the new thread in a small
 * heap block, because the caller's frame may be gone before the thread first runs. Ownership of
 * that block passes to the thread once creation has succeeded.
 */
#include "platform/threads/HelperThread.h"

#include <memory>
#include <system_error>

#include <pthread.h>

namespace vell::os {

namespace {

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

} // namespace

TThreadHandle StartThread(void (*body)(void*), void* argument)
{
    TAttributes attributes;
    // Refused only below the system's minimum; the default is then kept.
    (void)::pthread_attr_setstacksize(attributes.Get(), HelperStackBytes);
    auto start = std::make_unique<TStart>(TStart{body, argument});
    pthread_t thread{};
    if (const int error = ::pthread_create(&thread, attributes.Get(), Begin, start.get()))
        throw std::system_error(error, std::generic_category(), "pthread_create");
    // From a successful create on, Begin frees the block, perhaps before this line runs; release()
    // only forgets the pointer. On the throw above, `start` still owns the block and frees it.
    start.release();
    return static_cast<TThreadHandle>(thread);
}

void JoinThread(TThreadHandle thread) noexcept
{
    ::pthread_join(static_cast<pthread_t>(thread), nullptr);
}

} // namespace vell::os
