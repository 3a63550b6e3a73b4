/*
 * Builds the compiler-error branch from a zip archive holding one XML entry per error. collect
 * reads every entry and keeps those whose root is ErrorDocumentation with an ErrorName of the form
 * CS plus four digits. It takes each error's example programs, and its message from the first
 * example whose opening comment names that code. It then sorts and deduplicates by code, numbers
 * the errors in groups of one hundred, and registers an "error:" target for each. write, which
 * needs the numbers and folders set by collect, emits the branch page with a table of all errors,
 * one chapter per hundred and one page per error.
 */
#include "compilererrors.h"

#include "markup.h"
#include "store/layout.h"
#include "xmltree.h"
#include "ziparchive.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace content {

namespace {

const QString errorsBranchTitle = QStringLiteral("C# 编译器错误");

// Zero-padded to four digits: rangeTitle(1) gives "CS0100–CS0199", and rangeTitle(0) gives
// "CS0000–CS0099".
QString rangeTitle(int hundred) {
    return QStringLiteral("CS%1–CS%2")
        .arg(hundred * 100, 4, 10, QLatin1Char('0'))
        .arg(hundred * 100 + 99, 4, 10, QLatin1Char('0'));
}

} // namespace

CompilerErrors::CompilerErrors(ReferenceContext& context, const QString& archiveName, const QString& number)
    : c_(context), archiveName_(archiveName), number_(number) {}

void CompilerErrors::collect(const ZipArchive& archive) {
    static const QRegularExpression codeForm(QStringLiteral("^CS\\d{4}$"));
    // Matches an opening comment such as "// CS0165: Use of unassigned local variable 'x'",
    // capturing the code and the message text.
    static const QRegularExpression firstLine(QStringLiteral("^//\\s*(CS\\d{4})\\s*:\\s*(.*)$"));
    const QStringList names = archive.names();
    int done = 0;
    for (const QString& entry : names) {
        c_.step(QStringLiteral("编译器错误"), ++done, int(names.size()));
        // A failing entry is reported through c_.problem with its name and the exception text,
        // then skipped; the remaining entries still load.
        try {
            const xml::Tree tree(archive.read(entry), entry);
            const xmlNode* root = tree.root();
            if (!xml::is(root, "ErrorDocumentation"))
                throw std::runtime_error("not an error description");
            Error e;
            e.code = xml::text(xml::child(root, "ErrorName")).trimmed();
            if (!codeForm.match(e.code).hasMatch())
                throw std::runtime_error("no error code");
            for (xmlNode* s : xml::children(xml::child(root, "Examples"), "string"))
                e.examples.append(xml::text(s));
            // Only the first line of each example is tested. If no example names the same code,
            // the message stays empty.
            for (const QString& example : std::as_const(e.examples)) {
                const auto m = firstLine.match(example.section(QLatin1Char('\n'), 0, 0).trimmed());
                if (m.hasMatch() && m.captured(1) == e.code) {
                    e.message = m.captured(2).trimmed();
                    break;
                }
            }
            errors_.append(e);
        } catch (const std::exception& ex) {
            c_.problem(archiveName_, entry, QString::fromUtf8(ex.what()));
        }
    }
    // Every kept code is CS plus four digits, so string order equals numeric order. The grouping
    // below and the chapter loop in write depend on this order.
    std::sort(errors_.begin(), errors_.end(), [](const Error& a, const Error& b) { return a.code < b.code; });
    // Only one Error per code is kept. Which duplicate survives is not fixed, because std::sort is
    // not stable.
    errors_.erase(
        std::unique(errors_.begin(), errors_.end(), [](const Error& a, const Error& b) { return a.code == b.code; }),
        errors_.end());
    // Numbers the hundreds that actually occur in order. For codes CS0029, CS0165 and CS1002,
    // hundreds 0, 1 and 10 get ordinals 0, 1 and 2.
    QMap<int, int> ordinals; // hundred → ordinal of its group
    for (const Error& e : std::as_const(errors_))
        ordinals.insert(e.code.mid(2).toInt() / 100, 0);
    int n = 0;
    for (auto it = ordinals.begin(); it != ordinals.end(); ++it)
        it.value() = n++;
    // Counts errors already placed in each hundred, giving each error its position within its
    // group. CS0165, as the first of hundred 1, becomes child 0 of group childNumber(number_, 1).
    QMap<int, int> childCount;
    for (Error& e : errors_) {
        const int hundred = e.code.mid(2).toInt() / 100;
        const QString group = store::layout::childNumber(number_, ordinals[hundred]);
        e.xxbh = store::layout::childNumber(group, childCount[hundred]++);
        e.folder = store::layout::chapterFolder(number_);
        c_.targets.insert(QStringLiteral("error:") + e.code, {e.xxbh, e.folder, e.code});
    }
}

void CompilerErrors::write() {
    // With no errors, neither the branch page nor any chapter or error page is written.
    if (errors_.isEmpty())
        return;
    const QString folder = store::layout::chapterFolder(number_);
    // The branch's page lists every error with its message.
    PageText root;
    root.tag(QStringLiteral("<h1>") + Markup::escape(errorsBranchTitle) + QStringLiteral("</h1>\r\n"));
    root.tag(QStringLiteral("<p>"));
    root.text(QStringLiteral("C# 编译器的错误与警告，每条附有引起它的示例程序（注释中写明错误信息与出错的行）。"));
    root.tag(QStringLiteral("</p>\r\n<p class=a4><b>"));
    root.text(QStringLiteral("来源的局限："));
    root.tag(QStringLiteral("</b>"));
    root.text(QStringLiteral("文档包为每条错误只提供示例程序，不含原因的解释和改正的方法；"
                             "页面上的说明就是示例开头注释中的错误信息。"));
    root.tag(QStringLiteral("</p>\r\n<table>\r\n<tr><th>编号</th><th>信息</th></tr>\r\n"));
    for (const Error& e : std::as_const(errors_)) {
        root.tag(QStringLiteral("<tr><td>"));
        root.link({e.xxbh, e.folder, e.code}, e.code);
        root.tag(QStringLiteral("</td><td>"));
        root.text(QStringLiteral(" ") + e.message);
        root.tag(QStringLiteral("</td></tr>\r\n"));
        root.block();
    }
    root.tag(QStringLiteral("</table>\r\n"));
    const QString licence =
        QStringLiteral("<p class=a6>来源：Debian 软件包 monodoc-manual 的 %1（%2）。许可：MIT；详见 "
                       "/usr/share/doc/monodoc-manual/copyright。</p>\r\n");
    root.tag(licence.arg(Markup::escape(archiveName_), QStringLiteral("全部错误")));
    c_.sink.addDocument(number_, errorsBranchTitle, folder, root, {QStringLiteral("编译器错误")});

    // Starting at -1 makes the first error open a chapter. Because errors_ is sorted, each hundred
    // is one contiguous run and gets exactly one chapter.
    int lastHundred = -1;
    int done = 0;
    for (const Error& e : std::as_const(errors_)) {
        c_.step(QStringLiteral("编译器错误：写出页面"), ++done, int(errors_.size()));
        const int hundred = e.code.mid(2).toInt() / 100;
        if (hundred != lastHundred) {
            // The chapter number is the first error's e.xxbh with its last four characters cut
            // off. This must equal the group number built in collect.
            c_.sink.addChapter(e.xxbh.left(e.xxbh.size() - 4), rangeTitle(hundred));
            lastHundred = hundred;
        }
        // The title is the code alone when there is no message, otherwise code and message joined
        // by a full-width colon.
        const QString title = e.message.isEmpty() ? e.code : e.code + QStringLiteral("：") + e.message;
        PageText page;
        page.tag(QStringLiteral("<h1>") + Markup::escape(e.code) + QStringLiteral("</h1>\r\n"));
        // The heading's markup goes in through tag, so the code is appended to page.plain
        // separately, followed by a newline.
        page.plain += e.code + QLatin1Char('\n');
        if (!e.message.isEmpty()) {
            page.tag(QStringLiteral("<p><b>"));
            page.text(e.message);
            page.tag(QStringLiteral("</b></p>\r\n"));
            page.block();
        }
        for (int i = 0; i < e.examples.size(); ++i) {
            page.tag(QStringLiteral("<h2>"));
            // Examples are numbered only when there is more than one; a single example gets an
            // unnumbered heading.
            page.text(e.examples.size() > 1 ? QStringLiteral("示例 %1").arg(i + 1) : QStringLiteral("示例"));
            page.tag(QStringLiteral("</h2>\r\n"));
            page.block();
            page.code(QStringLiteral("csharp"), e.examples[i], c_.highlighter);
        }
        // Same licence note as the branch page, but naming the error's code instead of the
        // whole-branch text.
        page.tag(licence.arg(Markup::escape(archiveName_), Markup::escape(e.code)));
        c_.sink.addDocument(e.xxbh, title, e.folder, page, {e.code}, e.code, e.message);
        c_.sink.addIndexTerm(e.code);
    }
}

} // namespace content
