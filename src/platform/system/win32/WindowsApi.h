#pragma once

// <windows.h> without the min and max macros that break standard C++, and
// without the parts of the API this program does not use. Included after
// the project's own headers: its macros (FormatMessage, CreateFile, ...)
// would rename what those declare.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
