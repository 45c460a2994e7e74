/*
 * Finds a section by walking the section header table. Opening the Reader fixes the file size,
 * width and byte order and reads the file header; the lookups depend on all of these, so they may
 * run only after open has succeeded. Offsets and sizes read from the file are compared with the
 * file size by subtraction, because a sum of two large values could wrap around and pass.
 */
#include "about/ElfSections.h"

#include <QFile>
#include <QtEndian>

namespace ElfSections {

namespace {

// Such a section takes no room in the file, so its offset and size describe no bytes to read.
constexpr quint32 SectionTypeNoBits = 8;
// Stands in the 16-bit name table index when the real index does not fit there.
constexpr quint16 ExtendedIndex = 0xffff;

// The section header fields used here, with offset and size widened to 64 bits so that both file
// classes share one form.
struct Header
{
    quint32 name = 0;
    quint32 type = 0;
    quint64 offset = 0;
    quint64 size = 0;
    quint32 link = 0;
};

class Reader
{
public:
    explicit Reader(const QString &path) : m_file(path) {}

    bool open()
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return false;
        // Must be set before the first call of bytes, which checks against it.
        m_fileSize = quint64(m_file.size());
        const QByteArray ident = bytes(0, 16);
        if (ident.size() != 16 || !ident.startsWith("\x7f" "ELF"))
            return false;
        // Byte 4 gives the class, 1 for 32 bit and 2 for 64 bit; byte 5 gives the byte order, 1
        // for little and 2 for big endian.
        if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
            return false;
        m_is64 = ident[4] == 2;
        m_bigEndian = ident[5] == 2;
        return readFileHeader();
    }

    bool bigEndian() const { return m_bigEndian; }

    // The first section with the name wins. A header that cannot be read ends the search with
    // nothing, even if a later section would match.
    std::optional<Header> sectionNamed(const QByteArray &wanted)
    {
        const std::optional<Header> names = section(m_nameTableIndex);
        if (!names || names->type == SectionTypeNoBits)
            return std::nullopt;
        const QByteArray table = bytes(names->offset, names->size);
        if (quint64(table.size()) != names->size)
            return std::nullopt;
        for (quint64 i = 0; i < m_count; ++i) {
            const std::optional<Header> candidate = section(i);
            if (!candidate)
                return std::nullopt;
            if (nameAt(table, candidate->name) == wanted)
                return candidate;
        }
        return std::nullopt;
    }

    // The bytes at offset, or fewer when they do not all lie in the file.
    QByteArray bytes(quint64 offset, quint64 size)
    {
        // In a file of 100 bytes, offset 90 with size 20 fails because 20 is more than the 10
        // bytes left, and the result is empty.
        if (offset > m_fileSize || size > m_fileSize - offset || !m_file.seek(qint64(offset)))
            return {};
        return m_file.read(qint64(size));
    }

    quint64 fileSize() const { return m_fileSize; }

private:
    bool readFileHeader()
    {
        const QByteArray header = bytes(0, m_is64 ? 64 : 52);
        if (header.size() != (m_is64 ? 64 : 52))
            return false;
        const char *p = header.constData();
        m_tableOffset = m_is64 ? u64(p + 40) : u32(p + 32);
        m_entrySize = u16(p + (m_is64 ? 58 : 46));
        m_count = u16(p + (m_is64 ? 60 : 48));
        m_nameTableIndex = u16(p + (m_is64 ? 62 : 50));
        // Entries may be larger than the known layout, and the table is stepped by their stated
        // size. Smaller ones would let the field reads run past the entry, and zero would break
        // the division in rawSection.
        if (m_tableOffset == 0 || m_entrySize < (m_is64 ? 64 : 40))
            return false;
        // Files with very many sections keep the real count and name table
        // index in the first section header.
        if (m_count == 0 || m_nameTableIndex == ExtendedIndex) {
            // Uses rawSection because section would refuse index 0 while the count is still 0.
            const std::optional<Header> first = rawSection(0);
            if (!first)
                return false;
            if (m_count == 0)
                m_count = first->size;
            if (m_nameTableIndex == ExtendedIndex)
                m_nameTableIndex = first->link;
        }
        // Also rejects a file whose count is still 0.
        return m_nameTableIndex < m_count;
    }

    std::optional<Header> section(quint64 index)
    {
        if (index >= m_count)
            return std::nullopt;
        return rawSection(index);
    }

    std::optional<Header> rawSection(quint64 index)
    {
        // Keeps the multiplication below from overflowing; qMin makes the room 0 when the table
        // starts past the end. With 1000 bytes, a table at 360 and entries of 64, index 10 still
        // passes, but its entry would start at 1000, so bytes returns nothing and the size check
        // rejects it.
        if (index > (m_fileSize - qMin(m_fileSize, m_tableOffset)) / m_entrySize)
            return std::nullopt;
        const QByteArray entry = bytes(m_tableOffset + index * m_entrySize, m_entrySize);
        if (entry.size() != int(m_entrySize))
            return std::nullopt;
        const char *p = entry.constData();
        Header h;
        h.name = u32(p);
        h.type = u32(p + 4);
        h.offset = m_is64 ? u64(p + 24) : u32(p + 16);
        h.size = m_is64 ? u64(p + 32) : u32(p + 20);
        h.link = u32(p + (m_is64 ? 40 : 24));
        return h;
    }

    static QByteArray nameAt(const QByteArray &table, quint32 offset)
    {
        if (offset >= quint32(table.size()))
            return {};
        // A name runs up to its zero byte; one without an end inside the table counts as empty.
        const int end = table.indexOf('\0', int(offset));
        if (end < 0)
            return {};
        return table.mid(int(offset), end - int(offset));
    }

    quint16 u16(const char *p) const { return m_bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p); }
    quint32 u32(const char *p) const { return m_bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p); }
    quint64 u64(const char *p) const { return m_bigEndian ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p); }

    QFile m_file;
    quint64 m_fileSize = 0;
    bool m_is64 = false;
    bool m_bigEndian = false;
    quint64 m_tableOffset = 0;
    quint64 m_entrySize = 0;
    quint64 m_count = 0;
    quint64 m_nameTableIndex = 0;
};

} // namespace

std::optional<Section> find(const QString &path, const QByteArray &name, qint64 headLimit)
{
    Reader reader(path);
    if (!reader.open())
        return std::nullopt;
    const std::optional<Header> header = reader.sectionNamed(name);
    if (!header || header->type == SectionTypeNoBits)
        return std::nullopt;
    // The whole section must lie in the file, even when the head limit asks for less of it.
    if (header->offset > reader.fileSize() || header->size > reader.fileSize() - header->offset)
        return std::nullopt;
    Section found;
    found.size = header->size;
    found.bigEndian = reader.bigEndian();
    // A section of 5000 bytes with a limit of 4096 yields a head of 4096 bytes, while size stays
    // 5000.
    found.head = reader.bytes(header->offset, qMin<quint64>(header->size, quint64(headLimit)));
    return found;
}

} // namespace ElfSections
