#pragma once

#include <QtGlobal>
#include <functional>

// Runs work over the indices [0, count), in pieces that as many threads as
// the machine has cores take in turn, the calling thread one of them; returns
// once every piece is done. After an exception no further piece starts, and
// the exception reaches the caller once the pieces under way have ended.
void inParallel(qsizetype count, const std::function<void(qsizetype begin, qsizetype end)> &work);
