/*
 * Splits the process's UTF-16 command line and converts each argument after the program's name to
 * UTF-8.
 */
#include "platform/system/Arguments.h"

#include "platform/system/win32/WideText.h"
#include "platform/system/win32/WindowsApi.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>

namespace vell::os {

std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    // The array and its strings are one block, so a single LocalFree releases them all.
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> wide(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                               &::LocalFree);
    // With argc 0 the range is empty.
    if (!wide)
        return {argv + std::min(argc, 1), argv + argc};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(Utf8FromWide(wide.get()[i]));
    return arguments;
}

} // namespace vell::os
