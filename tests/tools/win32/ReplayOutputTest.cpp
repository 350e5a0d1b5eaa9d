// Where vell-replay's result goes on Windows.

#include "tools/ToolProcess.h"

#include <gtest/gtest.h>
