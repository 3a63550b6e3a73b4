// The reader's settings texts: the drive table, the password settings, the first number of a
// settings file, the search history and the bookmark file.
#include "jet/passwords.h"
#include "platform/drivetable.h"
#include "platform/gbk.h"
#include "reader/bookmarkfile.h"
#include "reader/settingsfiles.h"

#include <QStringList>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = platform::gbk::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    platform::DriveTable::parse(text);
    jet::Passwords::parse(text);
    reader::SettingsFiles::firstNumber(text);
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList split = lines.split(QLatin1Char('\n'));
    reader::SettingsFiles::historyBytes(split);
    if (const auto bookmark = reader::BookmarkFile::parse(split))
        reader::BookmarkFile::lines(*bookmark);
    reader::BookmarkFile::splitNumbers(text);
    return 0;
}
