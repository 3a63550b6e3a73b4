/*
 * Maps documentation archive file names to the branch each becomes in the store, and writes the
 * attribution line that closes each imported page. sourceArchive looks a name up in the fixed
 * table of knownSourceArchives; any other name gets a made-up entry with segment 0 and no package
 * or licence. sourceNote takes that entry's package and licence to choose between its two forms of
 * closing paragraph.
 */
#include "referencesources.h"

#include "markup.h"

namespace content {

// The table is built once, on the first call, and returned by reference, so callers may keep the
// reference.
const QList<SourceArchive>& knownSourceArchives() {
    // Segments 31 to 33 came first; the others follow in the order their manuals were added, so
    // that a page keeps its number whichever manuals are installed.
    static const QList<SourceArchive> list = {
        {"netdocs.zip", 31, QStringLiteral(".NET 类库参考"), "monodoc-manual", "MIT"},
        {"cs-errors.zip", 32, QStringLiteral("C# 编译器错误"), "monodoc-manual", "MIT"},
        {"ecma334.zip", 33, QStringLiteral("C# 语言规范"), "monodoc-manual", "MIT"},
        {"Mono.zip", 34, QStringLiteral("Mono 类库参考"), "monodoc-manual", "MIT"},
        {"Novell.zip", 35, QStringLiteral("Novell 类库参考"), "monodoc-manual", "MIT"},
        {"Newtonsoft.Json.zip", 36, QStringLiteral("Json.NET 类库参考"), "monodoc-newtonsoft-json-manual", "MIT"},
        {"nunit.framework.zip", 37, QStringLiteral("NUnit Framework 类库参考"), "monodoc-nunit-manual",
         QStringLiteral("NUnit 许可")},
        {"nunit.core.zip", 38, QStringLiteral("NUnit Core 类库参考"), "monodoc-nunit-manual",
         QStringLiteral("NUnit 许可")},
    };
    return list;
}

int firstFreeSegment() {
    // One past the highest segment in the known table (38), so a branch numbered from here on
    // never shares a segment with a known archive.
    return 39;
}

SourceArchive sourceArchive(const QString& archive) {
    for (const SourceArchive& known : knownSourceArchives())
        if (known.archive == archive)
            return known;
    // For an unknown archive the title is its name without ".zip": "Foo.zip" gives "Foo 类库参考". The
    // empty package and licence tell sourceNote the source is not known.
    QString base = archive;
    if (base.endsWith(QLatin1String(".zip")))
        base.chop(4);
    return {archive, 0, base + QStringLiteral(" 类库参考"), {}, {}};
}

QString sourceNote(const QString& archive, const QString& entry, const QStringList& attributedLicences) {
    const SourceArchive source = sourceArchive(archive);
    // Attributed licences come first; the archive's own licence is added for the rest only when it
    // is known.
    QStringList parts = attributedLicences;
    if (!source.licence.isEmpty())
        parts.append(QStringLiteral("其余部分 ") + source.licence);
    if (source.package.isEmpty())
        return QStringLiteral("<p class=a6>来源：文档包 %1（%2）。许可：%3见安装它的软件包的 copyright 文件。</p>\r\n")
            .arg(Markup::escape(archive), Markup::escape(entry),
                 Markup::escape(parts.isEmpty() ? QString() : parts.join(QStringLiteral("；")) + QStringLiteral("；")));
    return QStringLiteral(
               "<p class=a6>来源：Debian 软件包 %1 的 %2（%3）。许可：%4；详见 /usr/share/doc/%1/copyright。</p>\r\n")
        .arg(Markup::escape(source.package), Markup::escape(archive), Markup::escape(entry),
             Markup::escape(parts.join(QStringLiteral("；"))));
}

} // namespace content
