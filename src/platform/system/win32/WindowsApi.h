#pragma once

// <windows.h> without the min and max macros that break standard C++, and
// without the parts of the API this program does not use. The project
// names nothing as its A/W macros do (FormatMessage, CreateFile, ...), so
// it goes before or after the project's own headers alike.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
