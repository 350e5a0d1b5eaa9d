#pragma once

namespace vell {

// The pages large pixel stores are mapped on: huge (or, on Windows, large)
// pages where the system gives them, or always ordinary 4 KiB ones, which
// is what most Windows users get. Small pages let a run, or a benchmark
// beside the default, see the passes as those users do.
enum class TPageSize { Huge, Small };

// The environment variable that asks for small pages for a run
// (VELL_PAGES=small); anything else keeps huge ones.
inline constexpr const char* PagesVariable = "VELL_PAGES";

// Small when Request is "small", else Huge (also for null).
TPageSize ChoosePageSize(const char* Request) noexcept;

// The size stores mapped from now on get: chosen on first use by
// VELL_PAGES; a store keeps the pages it was mapped on.
TPageSize ActivePageSize() noexcept;
// For tests and benchmarks.
void SelectPageSize(TPageSize Size) noexcept;

} // namespace vell
