#include "app/ConvertOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

ConvertOutput::ConvertOutput(const QString &path) : m_path(path) {}

// A file never committed takes its temporary file with it.
ConvertOutput::~ConvertOutput() = default;

QFileDevice &ConvertOutput::device()
{
    if (m_device)
        return *m_device;
    bool opened = false;
    if (m_path.isEmpty()) {
        auto file = std::make_unique<QFile>();
        // Closed by us, so that a failing close is seen too.
        opened = file->open(fileno(stdout), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
        m_device = std::move(file);
    } else {
        const QFileInfo existing(m_path);
        // Renaming over a device or a pipe would replace it with a plain file.
        if (existing.exists() && !existing.isFile() && !existing.isDir())
            m_device = std::make_unique<QFile>(m_path);
        else
            m_device = std::make_unique<QSaveFile>(m_path);
        opened = m_device->open(QIODevice::WriteOnly);
    }
    if (!opened)
        fail(m_device->errorString());
    return *m_device;
}

void ConvertOutput::write(QByteArrayView bytes)
{
    QFileDevice &out = device();
    if (out.write(bytes.data(), bytes.size()) != bytes.size())
        fail(out.errorString());
}

void ConvertOutput::finish()
{
    QFileDevice &out = device();
    if (auto *saved = qobject_cast<QSaveFile *>(&out)) {
        if (!saved->commit())
            fail(saved->errorString());
        return;
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        fail(out.errorString());
}

void ConvertOutput::fail(const QString &reason) const
{
    const QString name = m_path.isEmpty() ? QStringLiteral("standard output") : QDir::toNativeSeparators(m_path);
    throw Failed(QStringLiteral("%1: %2").arg(name, reason));
}
