#pragma once

#include "platform/graphics/PageSize.h"

#include <cstddef>
#include <cstdint>

// Pages for large pixel stores, straight from the operating system (one
// form per system: posix/, win32/).
namespace vell::os {

// At least Size bytes of zero-filled pages. With Huge, on huge or large
// pages where the system gives them, on ordinary ones otherwise, silently;
// with Small, on ordinary ones. Throws std::bad_alloc.
std::uint8_t* MapPages(std::size_t Size, TPageSize Pages);

// Gives back what MapPages(Size) returned.
void UnmapPages(std::uint8_t* Bytes, std::size_t Size) noexcept;

} // namespace vell::os
