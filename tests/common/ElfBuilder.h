#pragma once

#include <QByteArray>

// Writes minimal ELF files with one named section, for shapes of file that
// the toolchain on this machine does not make (other classes and byte
// orders, broken sections).
struct ElfBuilder
{
    bool is64 = true;
    bool bigEndian = false;
    QByteArray sectionName;
    QByteArray content;
    // The size the section header claims; negative for the content's size.
    qint64 declaredSize = -1;

    QByteArray build() const;

    // A fixed file information record in the builder's byte order.
    QByteArray record(quint32 signature, quint32 fileMS, quint32 fileLS, quint32 productMS,
                      quint32 productLS) const;
};
