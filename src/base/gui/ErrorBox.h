#pragma once

#include <functional>

class QWidget;

// Runs a handler and shows whatever escapes it in the default error box, so
// no exception ever crosses the event loop. Returns false when it failed.
bool runGuarded(QWidget *parent, const std::function<void()> &handler);
