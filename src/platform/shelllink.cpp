/*
 * Writes and reads shortcut files in the Shell Link binary layout with two small little-endian
 * helpers: Writer appends fixed-width integers and UTF-16 strings to a byte array, and Reader
 * pulls them back, setting a bad flag instead of reading past the end. toBytes always emits the
 * header, then a link-info block holding the target as a local base path in both the ANSI code
 * page and UTF-16, then the optional counted strings in flag order, then a zero terminal block.
 * fromBytes walks the same layout, skips an ID list when one is flagged, and prefers the UTF-16
 * base path over the ANSI one and over the relative path. read turns a FileError into nothing.
 */
#include "shelllink.h"

#include "fileerror.h"
#include "files.h"
#include "gbk.h"
#include "paths.h"

#include <QDateTime>

namespace platform {

namespace {

// The fixed header length, which is also the first field of every link; fromBytes rejects any
// other value there.
constexpr quint32 headerSize = 0x4C;
const QByteArray linkClsid = QByteArray::fromHex("0114020000000000c000000000000046");

// Bits of the header's flags field. The flagged strings appear in the string data in this order,
// so writing and reading must test the flags in the same order.
enum LinkFlag : quint32 {
    HasLinkTargetIDList = 0x1,
    HasLinkInfo = 0x2,
    HasName = 0x4,
    HasRelativePath = 0x8,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};
constexpr quint32 fileAttributeArchive = 0x20;
constexpr quint32 volumeIdAndLocalBasePath = 0x1;
constexpr quint32 driveFixed = 3;

class Writer {
public:
    void u16(quint16 v) { put(v, 2); }
    void u32(quint32 v) { put(v, 4); }
    void u64(quint64 v) { put(v, 8); }
    void bytes(const QByteArray& b) { data.append(b); }
    void utf16z(const QString& s) {
        counted(s, false);
        u16(0);
    }
    // The count is s.size(), taken in UTF-16 code units and cast to 16 bits, and each unit is
    // written as it stands.
    void counted(const QString& s, bool withCount = true) {
        if (withCount)
            u16(quint16(s.size()));
        for (QChar c : s)
            u16(c.unicode());
    }
    QByteArray data;

private:
    // Little-endian: the n lowest bytes of v, lowest byte first.
    void put(quint64 v, int n) {
        for (int i = 0; i < n; ++i)
            data.append(char((v >> (8 * i)) & 0xff));
    }
};

class Reader {
public:
    explicit Reader(const QByteArray& b) : data(b) {}
    // Every read is checked here first, so neither get nor skip ever moves pos past the end.
    bool has(qsizetype n) const { return pos + n <= data.size(); }
    // Reading past the end sets bad and returns 0 without moving pos, so a caller can go on
    // reading and test bad once at the end.
    quint64 get(int n) {
        if (!has(n)) {
            bad = true;
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v |= quint64(quint8(data[pos + i])) << (8 * i);
        pos += n;
        return v;
    }
    void skip(qsizetype n) {
        if (has(n))
            pos += n;
        else
            bad = true;
    }
    // Stops once bad is set, so a count larger than the remaining data gives a partial string and
    // leaves bad set.
    QString counted() {
        const int count = int(get(2));
        QString s;
        for (int i = 0; i < count && !bad; ++i)
            s += QChar(char16_t(get(2)));
        return s;
    }
    const QByteArray& data;
    qsizetype pos = 0;
    bool bad = false;
};

// An offset outside the data gives an empty string; text with no terminating zero runs to the end
// of the data.
QString ansiAt(const QByteArray& data, qsizetype offset) {
    if (offset < 0 || offset >= data.size())
        return {};
    const qsizetype end = data.indexOf('\0', offset);
    return gbk::decode(data.mid(offset, end < 0 ? -1 : end - offset));
}

// Reads little-endian UTF-16 code units until a zero unit, or until fewer than two bytes remain.
QString utf16At(const QByteArray& data, qsizetype offset) {
    QString s;
    for (qsizetype i = offset; i + 1 < data.size(); i += 2) {
        const char16_t c = char16_t(quint8(data[i]) | (quint8(data[i + 1]) << 8));
        if (c == 0)
            break;
        s += QChar(c);
    }
    return s;
}

quint64 fileTime(const QDateTime& when) {
    // 100-nanosecond ticks since 1601-01-01.
    return quint64(when.toMSecsSinceEpoch() + 11644473600000LL) * 10000ULL;
}

// Keeps only the last backslash-separated name: "D:\Prog\dexview.exe" gives ".\dexview.exe". With
// no backslash, lastIndexOf returns -1 and the whole target is kept.
QString relativePath(const QString& target) {
    const qsizetype slash = target.lastIndexOf(QLatin1Char('\\'));
    return QStringLiteral(".\\") + target.mid(slash + 1);
}

} // namespace

QByteArray ShellLink::toBytes() const {
    // Link info is written for every link, even one with an empty target, and the strings are
    // always UTF-16.
    quint32 flags = HasLinkInfo | IsUnicode;
    // Without a target the relative path would be ".\\", the link's own folder, which a reader
    // would take for the target.
    if (!target.isEmpty())
        flags |= HasRelativePath;
    if (!description.isEmpty())
        flags |= HasName;
    if (!workingFolder.isEmpty())
        flags |= HasWorkingDir;
    if (!arguments.isEmpty())
        flags |= HasArguments;
    if (!iconLocation.isEmpty())
        flags |= HasIconLocation;

    // A single timestamp serves as the creation, access and write time.
    const quint64 now = fileTime(QDateTime::currentDateTimeUtc());
    Writer w;
    w.u32(headerSize);
    w.bytes(linkClsid);
    w.u32(flags);
    w.u32(fileAttributeArchive);
    w.u64(now);
    w.u64(now);
    w.u64(now);
    w.u32(0); // file size: unknown to the shortcut
    // A negative icon index is stored as its two's-complement bits; fromBytes casts it back to
    // qint32.
    w.u32(quint32(iconIndex));
    w.u32(showCommand);
    w.u16(hotKey);
    // Ten reserved zero bytes follow, which fromBytes skips as one block.
    w.u16(0);
    w.u32(0);
    w.u32(0);

    // Link information: a volume and the local base path, in the ANSI code page and in UTF-16.
    Writer volume;
    // The volume block is built first so that its size is known before the offsets are computed.
    // Its first four bytes are then overwritten with that size, in little-endian order.
    volume.u32(0); // size, patched below
    volume.u32(driveFixed);
    volume.u32(0);    // serial number
    volume.u32(0x10); // label offset: an empty label follows
    volume.bytes(QByteArray(1, '\0'));
    QByteArray volumeId = volume.data;
    // 17 bytes here: four 32-bit fields and the zero of the empty label.
    const quint32 volumeSize = quint32(volumeId.size());
    for (int i = 0; i < 4; ++i)
        volumeId[i] = char((volumeSize >> (8 * i)) & 0xff);

    QByteArray basePath = gbk::encode(target);
    basePath.append('\0');
    const QByteArray suffix(1, '\0');
    Writer unicodePath;
    unicodePath.utf16z(target);
    Writer unicodeSuffix;
    unicodeSuffix.utf16z(QString());

    // Offsets count from the start of the link-info block. A header size of 0x24 announces the two
    // Unicode offset fields. For a target of 10 UTF-16 units whose ANSI form is 10 bytes: the
    // volume is at 36, the base at 53, the suffix at 64, the Unicode base at 65, the Unicode
    // suffix at 87, and the block is 89 bytes.
    constexpr quint32 infoHeaderSize = 0x24;
    const quint32 volumeOffset = infoHeaderSize;
    const quint32 baseOffset = volumeOffset + volumeSize;
    const quint32 suffixOffset = baseOffset + quint32(basePath.size());
    const quint32 baseUnicodeOffset = suffixOffset + quint32(suffix.size());
    const quint32 suffixUnicodeOffset = baseUnicodeOffset + quint32(unicodePath.data.size());
    const quint32 infoSize = suffixUnicodeOffset + quint32(unicodeSuffix.data.size());
    w.u32(infoSize);
    w.u32(infoHeaderSize);
    w.u32(volumeIdAndLocalBasePath);
    w.u32(volumeOffset);
    w.u32(baseOffset);
    w.u32(0); // no network path
    w.u32(suffixOffset);
    w.u32(baseUnicodeOffset);
    w.u32(suffixUnicodeOffset);
    w.bytes(volumeId);
    w.bytes(basePath);
    w.bytes(suffix);
    w.bytes(unicodePath.data);
    w.bytes(unicodeSuffix.data);

    // The strings follow in flag order; a relative path is present only when there is a target.
    if (flags & HasName)
        w.counted(description);
    if (flags & HasRelativePath)
        w.counted(relativePath(target));
    if (flags & HasWorkingDir)
        w.counted(workingFolder);
    if (flags & HasArguments)
        w.counted(arguments);
    if (flags & HasIconLocation)
        w.counted(iconLocation);
    w.u32(0); // terminal block
    return w.data;
}

std::optional<ShellLink> ShellLink::fromBytes(const QByteArray& bytes) {
    Reader r(bytes);
    // Beyond the size field, the 16 bytes after it must equal linkClsid exactly.
    if (r.get(4) != headerSize || !r.has(16) || bytes.mid(4, 16) != linkClsid)
        return std::nullopt;
    r.pos += 16;
    ShellLink link;
    const quint32 flags = quint32(r.get(4));
    r.get(4);   // attributes
    r.skip(24); // times
    r.get(4);   // size
    link.iconIndex = qint32(r.get(4));
    link.showCommand = quint32(r.get(4));
    link.hotKey = quint16(r.get(2));
    // Reserved bytes are skipped. A short read anywhere in the header has set bad by now and
    // rejects the bytes.
    r.skip(10);
    if (r.bad)
        return std::nullopt;
    // The ID list is skipped by its 16-bit size and never parsed.
    if (flags & HasLinkTargetIDList)
        r.pos += qsizetype(r.get(2));
    if (flags & HasLinkInfo) {
        const qsizetype start = r.pos;
        const quint32 infoSize = quint32(r.get(4));
        const quint32 infoHeader = quint32(r.get(4));
        const quint32 infoFlags = quint32(r.get(4));
        r.get(4); // volume
        const quint32 baseOffset = quint32(r.get(4));
        r.get(4); // network
        const quint32 suffixOffset = quint32(r.get(4));
        quint32 baseUnicode = 0, suffixUnicode = 0;
        // A link-info header shorter than 0x24 carries no Unicode offsets, so both stay 0 and the
        // ANSI path is used.
        if (infoHeader >= 0x24) {
            baseUnicode = quint32(r.get(4));
            suffixUnicode = quint32(r.get(4));
        }
        // The whole block must lie within the data before any offset inside it is used; an offset
        // past the block then only yields empty text.
        if (r.bad || !r.has(qsizetype(infoSize) - (r.pos - start)))
            return std::nullopt;
        const QByteArray info = bytes.mid(start, infoSize);
        if (infoFlags & volumeIdAndLocalBasePath) {
            // The target is the base path followed by the common suffix; toBytes always writes an
            // empty suffix.
            link.target = baseUnicode ? utf16At(info, baseUnicode) + utf16At(info, suffixUnicode)
                                      : ansiAt(info, baseOffset) + ansiAt(info, suffixOffset);
        }
        // Reading resumes after the block at its declared size, however many fields inside it were
        // read.
        r.pos = start + infoSize;
    }
    const bool unicode = flags & IsUnicode;
    // Strings are counted UTF-16 when IsUnicode is set; otherwise they are counted bytes decoded
    // with gbk::decode.
    auto text = [&]() {
        if (unicode)
            return r.counted();
        const int count = int(r.get(2));
        const QByteArray raw = bytes.mid(r.pos, count);
        r.skip(count);
        return gbk::decode(raw);
    };
    if (flags & HasName)
        link.description = text();
    QString relative;
    if (flags & HasRelativePath)
        relative = text();
    if (flags & HasWorkingDir)
        link.workingFolder = text();
    if (flags & HasArguments)
        link.arguments = text();
    if (flags & HasIconLocation)
        link.iconLocation = text();
    if (r.bad)
        return std::nullopt;
    // The relative path, such as ".\dexview.exe", stands in only when the link info gave no
    // target.
    if (link.target.isEmpty())
        link.target = relative;
    return link;
}

// A FileError from writeAll reaches the caller.
void ShellLink::write(const QString& path) const {
    files::writeAll(path, toBytes());
}

// An unreadable file and bytes that do not parse both come back as nothing.
std::optional<ShellLink> ShellLink::read(const QString& path) {
    try {
        return fromBytes(files::readAll(path));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

} // namespace platform
