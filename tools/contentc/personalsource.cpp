/*
 * Reads the personal catalogue text line by line, adding categories and personal records to the
 * store model and the file each record names to filesNeeded. A rejected line gets a diagnostic and
 * is skipped, so one bad line does not stop the rest. Categories must come before their records: a
 * 6-digit category must start with the last accepted 2-digit one, and a record's first six digits
 * must name an accepted category. The two sets reject repeated category and record numbers.
 */
#include "personalsource.h"

#include <QRegularExpression>
#include <QSet>

namespace content {

QString PersonalSource::jblbFor(const QString& fileName) {
    // The extension test ignores case, so "PAGE.HTM" also gives "1"; any other ending gives "0".
    static const QStringList shown = {".htm", ".html", ".txt", ".jpg"};
    for (const QString& ext : shown)
        if (fileName.endsWith(ext, Qt::CaseInsensitive))
            return QStringLiteral("1");
    return QStringLiteral("0");
}

void PersonalSource::parse(const QString& text, const QString& file, StoreModel& model, QStringList& filesNeeded,
                           Diagnostics& diagnostics) {
    static const QRegularExpression item(QStringLiteral("^(\\d+)\\s+(.+)$"));
    static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    QSet<QString> categories;
    QSet<QString> numbers;
    QString lastTop;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const int number = n + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto m = item.match(line);
        if (!m.hasMatch()) {
            diagnostics.error(file, number, QStringLiteral("expected a number and a title"));
            continue;
        }
        const QString code = m.captured(1);
        const QString rest = m.captured(2).trimmed();
        // The digit count decides the kind: 2 or 6 digits make a category, 7 or more a record, and
        // 1, 3, 4 or 5 are rejected below. For example, "120305" is accepted after "12", but not
        // when the last 2-digit category was "13".
        if (code.size() == 2 || code.size() == 6) {
            if (code.size() == 6 && !code.startsWith(lastTop)) {
                diagnostics.error(file, number,
                                  QStringLiteral("category %1 must follow its 2-digit category").arg(code));
                continue;
            }
            if (categories.contains(code)) {
                diagnostics.error(file, number, QStringLiteral("category %1 given twice").arg(code));
                continue;
            }
            // The last 2-digit category changes only after the duplicate check, so a repeated top
            // category leaves the prefix for later 6-digit lines unchanged.
            if (code.size() == 2)
                lastTop = code;
            categories.insert(code);
            model.categories.append({code, rest});
            continue;
        }
        if (code.size() < 7) {
            diagnostics.error(file, number,
                              QStringLiteral("number %1: categories have 2 or 6 digits, records more").arg(code));
            continue;
        }
        // The title, file and mark must split into exactly three parts, so a title that contains
        // '|' is rejected.
        const QStringList parts = rest.split(QLatin1Char('|'));
        if (parts.size() != 3) {
            diagnostics.error(file, number, QStringLiteral("a record is \"NUMBER TITLE | FILE | MARK\""));
            continue;
        }
        if (!categories.contains(code.left(6))) {
            diagnostics.error(file, number, QStringLiteral("record %1 has no category %2").arg(code, code.left(6)));
            continue;
        }
        if (numbers.contains(code)) {
            diagnostics.error(file, number, QStringLiteral("record number %1 given twice").arg(code));
            continue;
        }
        const QString name = parts[0].trimmed();
        const QString target = parts[1].trimmed();
        // The file name may hold only letters, digits, '_', '.' and '-', so it cannot name a
        // folder or a path.
        if (name.isEmpty() || !fileName.match(target).hasMatch()) {
            diagnostics.error(file, number, QStringLiteral("a record needs a title and a plain file name"));
            continue;
        }
        // The number counts as taken only after every check passes, so a rejected line does not
        // block a later, correct line with the same number.
        numbers.insert(code);
        // Every keyword ends with a blank, so "keyword + blank" searches find each one.
        QString mark;
        // Repeated blanks collapse, so "net   sockets" becomes "net sockets ".
        for (const QString& word : parts[2].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            mark += word + QLatin1Char(' ');
        model.personal.append({name, code, mark, jblbFor(target), target});
        filesNeeded.append(target);
    }
}

} // namespace content
