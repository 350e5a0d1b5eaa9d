#pragma once

namespace vell::replay::exitstatus {

inline constexpr int Success = 0;
// A picture could not be read or the result could not be written.
inline constexpr int Failure = 1;
// The command line itself is wrong; nothing was read.
inline constexpr int Usage = 2;

} // namespace vell::replay::exitstatus
