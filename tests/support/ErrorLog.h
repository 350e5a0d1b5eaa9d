#pragma once

#include "platform/ui/Application.h"

#include <string>
#include <vector>

namespace vell::test {

// Collects what would have gone to the error box.
class ErrorLog {
public:
    ErrorLog()
    {
        Application->OnException = [this](TObject*, const Exception& e) { Messages.push_back(e.Message()); };
    }
    ~ErrorLog() { Application->OnException = nullptr; }
    std::vector<std::string> Messages;
};

} // namespace vell::test
