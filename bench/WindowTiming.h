#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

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
