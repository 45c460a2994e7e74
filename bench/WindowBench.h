#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

// What the benchmarks of the real window share.

// Before the application exists: no display is needed unless one is named.
inline void offscreenUnlessTold()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Seconds a command takes through the window: the events it leaves behind,
// the views' repaint among them, count as its own.
inline double timedInWindow(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}
