/*
 * Holds one page-size choice for the whole process, which SelectPageSize can replace at run time.
 */
#include "platform/graphics/PageSize.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace vell {

namespace {

std::atomic<TPageSize>& Active() noexcept
{
    static std::atomic<TPageSize> active{ChoosePageSize(std::getenv(PagesVariable))};
    return active;
}

} // namespace

TPageSize ChoosePageSize(const char* request) noexcept
{
    // Null is tested first because a string_view must not be built from it; the match is exact, so
    // "Small" gives Huge.
    return request && std::string_view(request) == "small" ? TPageSize::Small : TPageSize::Huge;
}

TPageSize ActivePageSize() noexcept
{
    return Active().load(std::memory_order_relaxed);
}

void SelectPageSize(TPageSize size) noexcept
{
    Active().store(size, std::memory_order_relaxed);
}

} // namespace vell
