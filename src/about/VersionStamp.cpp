/*
 * Finds the version section of an executable, checks that it begins with a signed record and turns
 * two of the record's words into dotted text.
 */
#include "about/VersionStamp.h"

#include "about/ElfSections.h"
#include "about/VersionRecord.h"

#include <QtEndian>
#include <cstddef>

namespace {

QString stampOf(quint32 mostSignificant, quint32 leastSignificant)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mostSignificant >> 16)
        .arg(mostSignificant & 0xffff)
        .arg(leastSignificant >> 16)
        .arg(leastSignificant & 0xffff);
}

} // namespace

QString ReadVersionStamp(const QString &path)
{
    const std::optional<ElfSections::Section> section
        = ElfSections::find(path, QByteArray(VersionSectionName), sizeof(FixedFileInfo));
    if (!section || section->size == 0)
        return QStringLiteral("?.?.?.?");

    // A section without a whole, signed record reads as all zeros.
    const QByteArray &record = section->head;
    if (record.size() < int(sizeof(FixedFileInfo)))
        return stampOf(0, 0);
    // The words are in the byte order of the file examined, which need not be this machine's, so
    // each one is converted as it is read.
    const auto word = [&](std::size_t offset) {
        const char *p = record.constData() + offset;
        return section->bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    };
    if (word(offsetof(FixedFileInfo, dwSignature)) != FixedFileInfoSignature)
        return stampOf(0, 0);
    return stampOf(word(offsetof(FixedFileInfo, dwFileVersionMS)), word(offsetof(FixedFileInfo, dwFileVersionLS)));
}
