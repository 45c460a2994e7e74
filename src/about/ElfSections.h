#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reads one named section of an ELF file (32 or 64 bit, either byte order)
// through its section header table, checking every offset against the file.
namespace ElfSections {

struct Section
{
    QByteArray head;    // the section's first bytes, up to the limit asked for
    quint64 size = 0;   // the section's full size
    bool bigEndian = false;
};

// The section of that name, or nothing when the file is no readable ELF
// file, has no such section, or the section lies outside the file.
std::optional<Section> find(const QString &path, const QByteArray &name, qint64 headLimit);

} // namespace ElfSections
