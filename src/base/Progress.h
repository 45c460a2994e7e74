#pragma once

#include <QtGlobal>

// Thrown where a long command learns that the engineer cancelled it. It is
// no error: whoever runs the command takes back what it did, and no box shows.
class CommandCancelled
{
};

// Told how far a long command has come: a conversion, a paste, a copy.
// Shows nothing unless the window does.
class Progress
{
public:
    virtual ~Progress() = default;
    // done of total, in any unit the command counts; throws CommandCancelled
    // once the engineer has cancelled.
    virtual void advance(qint64 done, qint64 total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
};
