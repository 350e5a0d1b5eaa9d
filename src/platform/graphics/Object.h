#pragma once

#include <functional>

namespace vell {

// Root of the component hierarchy: every sender of an event is a TObject.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An event handler: the object that raised the event is passed as Sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;

} // namespace vell
