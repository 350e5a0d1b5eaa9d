#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace vell::threads {

// Threads a pass may run on, the calling thread included. It starts as the
// cores this process may use, capped at DefaultCap; 1 keeps every pass on
// the calling thread. Each pass splits its work so that any count gives the
// same bytes.
constexpr std::int32_t DefaultCap = 8;
constexpr std::int32_t MaxThreads = 64;

std::int32_t Count() noexcept;
void SetCount(std::int32_t Count) noexcept;
// The cores this process may run on (its affinity mask), capped at DefaultCap.
std::int32_t DefaultCount() noexcept;

// A non-owning reference to a callable taking (part, parts). Parts must not
// throw: a pass is plain arithmetic over memory.
class TPartRef {
public:
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TPartRef>>>
    TPartRef(F& f) noexcept // NOLINT(google-explicit-constructor): a parameter type only
        : FObject(const_cast<void*>(static_cast<const void*>(&f))),
          FCall([](void* object, std::int32_t part, std::int32_t parts) { (*static_cast<F*>(object))(part, parts); })
    {
    }
    void operator()(std::int32_t part, std::int32_t parts) const { FCall(FObject, part, parts); }

private:
    void* FObject;
    void (*FCall)(void*, std::int32_t, std::int32_t);
};

// Runs Part(i, n) for i in [0, n) with n = min(Parts, Count()), all parts at
// the same time on long-lived threads, part 0 on the calling thread, and
// returns when every part is done. Since every part runs at once, a part may
// wait for another's progress. A call made while another pass is running
// (from a part, or from a second thread) gets n = 1, and so does a pass for
// which the system gives no thread: where it refuses some, n is the threads
// there are, and a later pass asks for the others again.
void RunTogether(std::int32_t Parts, TPartRef Part) noexcept;

// Ends the helper threads, which gives back their stacks; a later pass
// starts those it wants again. Waits for a pass that is running; does
// nothing from inside a part.
void EndHelpers() noexcept;

// Halves the thread count (down to 1) and ends the helpers, for a step that
// ran out of memory; false when there was nothing left to give back.
bool FewerThreads() noexcept;

// Runs Step, which when it throws std::bad_alloc has left everything as it
// was; short of memory, it runs again on fewer threads, since the helpers'
// stacks and a pass's bookkeeping for more parts are memory too, down to
// one thread, where a failure is the step's own. Any count gives the same
// bytes.
template <typename F>
void RunOnFewerWhenShort(F&& Step)
{
    for (;;) {
        try {
            Step();
            return;
        } catch (const std::bad_alloc&) {
            if (!FewerThreads())
                throw;
        }
    }
}

// For tests: called before each helper thread is started. A hook that
// throws stands for a system that refuses the thread. nullptr for none.
using TStartHook = void (*)();
void SetStartHook(TStartHook Hook) noexcept;

// Passes below BytesWorthAThread per thread stay on fewer threads, since
// waking one costs more than it saves.
constexpr std::size_t BytesWorthAThread = std::size_t{1} << 19;

// The parts worth running a pass over TotalBytes in Items pieces on (at
// least 1, at most Items and MaxThreads).
inline std::int32_t PartsWorth(std::size_t TotalBytes, std::int32_t Items) noexcept
{
    const std::size_t worth = TotalBytes / BytesWorthAThread;
    return static_cast<std::int32_t>(std::min<std::size_t>({worth == 0 ? 1 : worth, static_cast<std::size_t>(std::max(Items, 1)),
                                                            static_cast<std::size_t>(MaxThreads)}));
}

// Splits [0, Count) into contiguous bands, one per part, and runs
// Band(first, last) for each.
template <typename F>
void ForBands(std::int32_t Count, std::size_t BytesPerItem, F&& Band)
{
    if (Count <= 0)
        return;
    auto run = [&](std::int32_t part, std::int32_t parts) {
        const auto start = [Count, parts](std::int32_t k) {
            return static_cast<std::int32_t>(std::int64_t{Count} * k / parts);
        };
        Band(start(part), start(part + 1));
    };
    RunTogether(PartsWorth(static_cast<std::size_t>(Count) * BytesPerItem, Count), run);
}

} // namespace vell::threads
