#include "support/ThreadCount.h"

#include "platform/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <vector>

namespace vell {
namespace {

// The parts of one pass meet here: each waits, asleep rather than spinning
// (64 spinning parts on two cores take minutes under a thread checker),
// until all have come; so a pass returns only if its parts truly run at the
// same time.
class TMeeting {
public:
    void Arrive(std::int32_t parts)
    {
        std::unique_lock lock(FMutex);
        if (++FArrived >= parts)
            FAll.notify_all();
        else
            FAll.wait(lock, [&] { return FArrived >= parts; });
    }

private:
    std::mutex FMutex;
    std::condition_variable FAll;
    std::int32_t FArrived = 0;
};

// Every part waits until all have started: this returns only if they truly
// run at the same time, as a pass whose parts wait on each other needs.
TEST(WorkerPool, RunsEveryPartAtOnce)
{
    const test::TThreadCountScope scope(4);
    for (int pass = 0; pass < 50; ++pass) {
        TMeeting meeting;
        std::vector<int> seen(4, 0);
        std::atomic<std::int32_t> partsSeen{0};
        auto part = [&](std::int32_t index, std::int32_t parts) {
            if (index == 0)
                partsSeen = parts;
            meeting.Arrive(parts);
            seen[static_cast<std::size_t>(index)] += 1;
        };
        threads::RunTogether(4, part);
        EXPECT_EQ(partsSeen.load(), 4);
        EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1}));
    }
}

TEST(WorkerPool, APassStartedFromAPartRunsAlone)
{
    const test::TThreadCountScope scope(3);
    std::atomic<int> innerParts{0};
    auto inner = [&](std::int32_t, std::int32_t parts) { innerParts.fetch_add(parts); };
    auto outer = [&](std::int32_t, std::int32_t) { threads::RunTogether(3, inner); };
    threads::RunTogether(3, outer);
    EXPECT_EQ(innerParts.load(), 3);
}

TEST(WorkerPool, BandsCoverEveryRowOnceAtEveryCount)
{
    struct TCase {
        std::int32_t Threads;
        std::int32_t Rows;
        std::size_t BytesPerRow;
    };
    const TCase cases[] = {{1, 100, 1 << 20}, {4, 3, 1 << 20}, {4, 1001, 1 << 20}, {8, 2160, 11520}, {4, 10, 1}, {4, 0, 1}};
    for (const TCase& row : cases) {
        const test::TThreadCountScope scope(row.Threads);
        std::vector<std::atomic<int>> hits(static_cast<std::size_t>(row.Rows));
        threads::ForBands(row.Rows, row.BytesPerRow, [&](std::int32_t first, std::int32_t last) {
            for (std::int32_t y = first; y < last; ++y)
                hits[static_cast<std::size_t>(y)].fetch_add(1);
        });
        for (std::int32_t y = 0; y < row.Rows; ++y)
            EXPECT_EQ(hits[static_cast<std::size_t>(y)].load(), 1) << row.Threads << " threads, " << row.Rows << " rows, row " << y;
    }
}

// How many more helper threads the hook lets the pool start; past them it
// fails as pthread_create does when the system is out of threads or of
// address space.
std::atomic<int> StartsLeft{0};

void RefuseWhenNoneLeft()
{
    if (StartsLeft.fetch_sub(1) <= 0)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

struct THookScope {
    explicit THookScope(int starts)
    {
        StartsLeft = starts;
        threads::SetStartHook(RefuseWhenNoneLeft);
    }
    ~THookScope() { threads::SetStartHook(nullptr); }
};

// The parts a pass of `wanted` parts ran on, each checked to run once and
// all at the same time; and the rows it filled, as a pass's bytes.
struct TPassSeen {
    std::int32_t Parts = 0;
    std::vector<std::uint8_t> Rows;
};

TPassSeen RunPass(std::int32_t wanted)
{
    TPassSeen seen;
    TMeeting meeting;
    std::vector<std::atomic<int>> ran(static_cast<std::size_t>(wanted));
    auto part = [&](std::int32_t index, std::int32_t parts) {
        if (index == 0)
            seen.Parts = parts;
        meeting.Arrive(parts);
        ran[static_cast<std::size_t>(index)].fetch_add(1);
    };
    threads::RunTogether(wanted, part);
    for (std::int32_t i = 0; i < wanted; ++i)
        EXPECT_EQ(ran[static_cast<std::size_t>(i)].load(), i < seen.Parts ? 1 : 0) << "part " << i;

    seen.Rows.assign(1000, 0);
    threads::ForBands(1000, std::size_t{1} << 20, [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t y = first; y < last; ++y)
            seen.Rows[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(y * 7 + 1);
    });
    return seen;
}

// Whatever threads the system refuses, a pass runs on those there are, with
// the same result, and a later pass starts the ones it still wants.
TEST(WorkerPool, APassShortOfThreadsRunsOnThoseThereAreAndALaterOneAsksAgain)
{
    const test::TThreadCountScope scope(threads::MaxThreads);
    TPassSeen refused;
    {
        const THookScope none(0);
        refused = RunPass(threads::MaxThreads);
    }
    // Other tests in this process may have started some helpers already.
    ASSERT_GE(refused.Parts, 1);
    ASSERT_LT(refused.Parts, threads::MaxThreads);

    TPassSeen twoMore;
    {
        const THookScope two(2);
        twoMore = RunPass(threads::MaxThreads);
    }
    EXPECT_EQ(twoMore.Parts, refused.Parts + 2);

    const TPassSeen all = RunPass(threads::MaxThreads);
    EXPECT_EQ(all.Parts, threads::MaxThreads);

    const test::TThreadCountScope one(1);
    const TPassSeen alone = RunPass(threads::MaxThreads);
    EXPECT_EQ(alone.Parts, 1);
    EXPECT_EQ(refused.Rows, alone.Rows);
    EXPECT_EQ(twoMore.Rows, alone.Rows);
    EXPECT_EQ(all.Rows, alone.Rows);
}

// A step short of memory runs again on half the threads each time, down to
// one, where its failure is its own; helpers that ended start again when a
// pass wants them.
TEST(WorkerPool, AStepShortOfMemoryRunsAgainOnFewerThreads)
{
    struct TCase {
        const char* Name;
        std::int32_t From;
        std::int32_t FitsAt; // 0: never fits
        std::int32_t Runs;
    };
    const TCase cases[] = {{"fits at once", 8, 8, 1}, {"fits at 4 of 64", 64, 4, 5}, {"fits on one", 8, 1, 4},
                           {"never fits", 8, 0, 4}};
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const test::TThreadCountScope scope(row.From);
        std::int32_t runs = 0;
        const auto step = [&] {
            ++runs;
            if (row.FitsAt == 0 || threads::Count() > row.FitsAt)
                throw std::bad_alloc();
        };
        if (row.FitsAt == 0) {
            EXPECT_THROW(threads::RunOnFewerWhenShort(step), std::bad_alloc);
            EXPECT_EQ(threads::Count(), 1);
        } else {
            threads::RunOnFewerWhenShort(step);
            EXPECT_EQ(threads::Count(), row.FitsAt);
        }
        EXPECT_EQ(runs, row.Runs);
    }
    const test::TThreadCountScope scope(8);
    threads::EndHelpers();
    EXPECT_EQ(RunPass(8).Parts, 8);
}

TEST(WorkerPool, CountIsClampedAndDefaultsToTheCoresAvailable)
{
    const test::TThreadCountScope scope(1);
    threads::SetCount(0);
    EXPECT_EQ(threads::Count(), 1);
    threads::SetCount(1000);
    EXPECT_EQ(threads::Count(), threads::MaxThreads);
    EXPECT_GE(threads::DefaultCount(), 1);
    EXPECT_LE(threads::DefaultCount(), threads::DefaultCap);
}

} // namespace
} // namespace vell
