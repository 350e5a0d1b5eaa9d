#pragma once

// Where the window and its controls sit, in the form's own pixels (at 96
// dots per inch): left, top, width, height, as the window was designed.
// The form places them from here, and the tests and scripts that look for
// them read them from here too (scripts/lib/window.sh reads this file).
namespace vell::layout {

struct TBounds {
    int Left, Top, Width, Height;
};

inline constexpr TBounds Form{200, 111, 457, 402};
inline constexpr TBounds ButtonBlur{166, 2, 37, 25};
inline constexpr TBounds UpperSlider{0, 1, 165, 25};
inline constexpr TBounds LowerSlider{0, 26, 165, 25};
inline constexpr TBounds CheckBoxNoise{206, 6, 57, 17};
inline constexpr TBounds ButtonLight{166, 28, 37, 25};

} // namespace vell::layout
