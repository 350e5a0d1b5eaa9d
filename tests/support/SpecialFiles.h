#pragma once

// The special files and failure texts of the system the tests run on.
#if defined(_WIN32)
#include "support/win32/SpecialFiles.h"
#else
#include "support/posix/SpecialFiles.h"
#endif
