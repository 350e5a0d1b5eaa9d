#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/qt/Native.h"

#include "support/ErrorLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace vell::test {

// Runs the message loop until `done` or a few seconds have passed.
inline bool ProcessUntil(const std::function<bool()>& done, int milliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

inline void ProcessFor(int milliseconds)
{
    ProcessUntil([] { return false; }, milliseconds);
}

// What the window shows once the loop has run: the offscreen platform's
// copy of its backing store.
inline QImage Presented(QWidget& window)
{
    QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace vell::test
