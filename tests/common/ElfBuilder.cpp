/*
 * Builds a small ELF file in memory, in 32 or 64 bits and either byte order. The header comes
 * first, then the content, the section names and a table of three section headers, so build works
 * out the offsets before it writes. record makes a separate block of words in the same byte order.
 */
#include "ElfBuilder.h"

namespace {

class Writer
{
public:
    Writer(bool is64, bool bigEndian) : m_is64(is64), m_bigEndian(bigEndian) {}

    // Writes the low bytes of value and drops any above them. 0x0102 in two bytes gives 01 02 in
    // big-endian order and 02 01 in little-endian.
    void put(quint64 value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (m_bigEndian ? bytes - 1 - i : i);
            out.append(char((value >> shift) & 0xff));
        }
    }
    void address(quint64 value) { put(value, m_is64 ? 8 : 4); }

    QByteArray out;

private:
    bool m_is64;
    bool m_bigEndian;
};

} // namespace

QByteArray ElfBuilder::build() const
{
    const quint64 headerSize = is64 ? 64 : 52;
    const quint64 entrySize = is64 ? 64 : 40;
    // Offset 0 holds the empty name, so sectionName starts at 1 and ".shstrtab" at its length plus
    // 2: for a name of four letters, at 6.
    const QByteArray names = QByteArray(1, '\0') + sectionName + '\0' + ".shstrtab" + '\0';
    const quint64 contentOffset = headerSize;
    const quint64 namesOffset = contentOffset + quint64(content.size());
    const quint64 tableOffset = namesOffset + quint64(names.size());

    Writer w(is64, bigEndian);
    w.out.append("\x7f" "ELF");
    w.out.append(char(is64 ? 2 : 1));
    w.out.append(char(bigEndian ? 2 : 1));
    w.out.append(char(1));
    // Fills the identification to 16 bytes: 4 + 1 + 1 + 1 + 9.
    w.out.append(QByteArray(9, '\0'));
    w.put(2, 2);       // executable
    w.put(0, 2);       // no machine
    w.put(1, 4);       // version
    w.address(0);      // entry
    w.address(0);      // no program headers
    w.address(tableOffset);
    w.put(0, 4);       // flags
    w.put(headerSize, 2);
    w.put(0, 2);
    w.put(0, 2);
    w.put(entrySize, 2);
    w.put(3, 2);       // null, the named section, the name table
    w.put(2, 2);       // index of the name table
    w.out.append(content);
    w.out.append(names);

    // The fields add up to entrySize: 40 bytes in 32 bits, 64 in 64 bits.
    const auto section = [&](quint32 name, quint32 type, quint64 offset, quint64 size) {
        w.put(name, 4);
        w.put(type, 4);
        w.address(0);  // flags
        w.address(0);  // address
        w.address(offset);
        w.address(size);
        w.put(0, 4);   // link
        w.put(0, 4);   // info
        w.address(1);  // alignment
        w.address(0);  // entry size
    };
    section(0, 0, 0, 0);
    // A declaredSize of 0 or more replaces the real size in this header only; the offsets still
    // follow the real content.
    section(1, 1, contentOffset, declaredSize < 0 ? quint64(content.size()) : quint64(declaredSize));
    section(quint32(sectionName.size() + 2), 3, namesOffset, quint64(names.size()));
    return w.out;
}

QByteArray ElfBuilder::record(quint32 signature, quint32 fileMS, quint32 fileLS, quint32 productMS,
                              quint32 productLS) const
{
    Writer w(is64, bigEndian);
    for (quint32 word : {signature, 0x00010000u, fileMS, fileLS, productMS, productLS})
        w.put(word, 4);
    // Seven zero words after the six above make 52 bytes.
    for (int i = 0; i < 7; ++i)
        w.put(0, 4);
    return w.out;
}
