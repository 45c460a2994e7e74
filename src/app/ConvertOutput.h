#pragma once

#include "base/AppError.h"

#include <QByteArrayView>
#include <QString>
#include <memory>

class QFileDevice;

// Where a conversion's output goes: standard output, or a file. A regular
// file (or a new one) is written through a temporary file that replaces it
// only when all went well, keeping its permissions; anything else a name can
// stand for (a device, a pipe) is written in place, as cp does. Every write,
// flush and close is checked. Nothing is opened before the first byte or
// finish(), so input refused before then leaves the target untouched.
class ConvertOutput
{
public:
    // A failed write, naming where it went and why.
    class Failed : public AppError
    {
        using AppError::AppError;
    };

    // An empty path means standard output.
    explicit ConvertOutput(const QString &path);
    ~ConvertOutput();
    ConvertOutput(const ConvertOutput &) = delete;
    ConvertOutput &operator=(const ConvertOutput &) = delete;

    // Both throw Failed.
    void write(QByteArrayView bytes);
    void finish();

private:
    QFileDevice &device();
    [[noreturn]] void fail(const QString &reason) const;

    QString m_path;
    std::unique_ptr<QFileDevice> m_device;
};
