/*
 * Compiles the content sources into a StoreModel. Catalogues become rows of centre tables, their
 * documents become GBK pages, pictures or code files, and the home, report and welcome pages and a
 * few fixed files are added. A Compilation runs its steps in a fixed order. Documents are parsed
 * before catalogues attach them, attaching finishes before unused documents are reported, and the
 * terms gathered while attaching are merged with index.txt before duplicates are dropped. Errors
 * all go to one Diagnostics, which throws only after every step, so one run reports every problem
 * it finds. Every file of the model goes through addFile, which refuses a second file at the same
 * case-folded path.
 */
#include "sourcecompiler.h"

#include "catalogueparser.h"
#include "codehighlighter.h"
#include "documentsource.h"
#include "markup.h"
#include "personalsource.h"
#include "picture.h"
#include "platform/gbk.h"
#include "store/layout.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace content {

namespace {

struct Origin {
    QString file;
    int line = 0;
};

// The eee value, set only on rows whose document was attached.
const QString eeeForDocuments = QStringLiteral("1");

// Turns runs of whitespace, line breaks included, into single spaces and trims both ends, so a
// row's search text is one line.
QString collapse(const QString& text) {
    return text.simplified();
}

// State of one compilation. run moves the model out, so a Compilation yields its model once.
class Compilation {
public:
    // An empty links table counts as none. links_ is therefore null or non-empty, and later code
    // tests only the pointer.
    Compilation(const Sources& sources, bool highlightCode, const ReferenceLinks* links)
        : sources_(sources), model_(StoreModel::withEmptyTables()), highlightCode_(highlightCode),
          links_(links && !links->isEmpty() ? links : nullptr) {}

    // readIndexTerms must follow readCatalogues, because attachDocument appends keywords, titles
    // and keyword names to indexTerms_, and these stay ahead of index.txt's terms.
    StoreModel run() {
        checkFileNames();
        readDocuments();
        readCatalogues();
        reportUnusedDocuments();
        readIndexTerms();
        readPersonal();
        writePages();
        diagnostics_.throwIfAny();
        return std::move(model_);
    }

private:
    // A path outside the layout is an error, not ignored. "centres/abc.txt" and
    // "personal/files/a.cs" pass, while "centres/ABC.txt" and "personal/files/sub/a.cs" do not.
    void checkFileNames() {
        static const QRegularExpression known(
            QStringLiteral("^(centres/[a-z]+\\.txt|documents/.+\\.txt|pages/[a-z]+\\.txt|index\\.txt|"
                           "personal/catalogue\\.txt|personal/files/[A-Za-z0-9_.-]+)$"));
        for (const QString& path : sources_.paths())
            if (!known.match(path).hasMatch())
                diagnostics_.error(path, 0,
                                   QStringLiteral("not a content source (see content/README.md for the layout)"));
    }

    // Documents from all files share one namespace. A second definition of a name is reported
    // against the first and dropped, so the first keeps its place.
    void readDocuments() {
        for (const QString& path : sources_.paths(QStringLiteral("documents/"))) {
            for (DocumentSource& doc : DocumentSource::parseFile(sources_.text(path), path, diagnostics_)) {
                if (documents_.contains(doc.name)) {
                    const DocumentSource& first = documents_[doc.name];
                    diagnostics_.error(path, doc.line,
                                       QStringLiteral("document \"%1\" is already defined at %2:%3")
                                           .arg(doc.name, first.file)
                                           .arg(first.line));
                    continue;
                }
                // A title header is reported, but the document is still kept and can still be
                // attached.
                if (doc.header.contains(QStringLiteral("title")))
                    diagnostics_.error(path, doc.header[QStringLiteral("title")].line,
                                       QStringLiteral("\"title\" is only for pages (catalogues give titles)"));
                documents_.insert(doc.name, doc);
                // QHash has no order. documentOrder_ keeps definition order, so unused documents
                // are reported in source order.
                documentOrder_.append(doc.name);
            }
        }
    }

    void readCatalogues() {
        for (const QString& path : sources_.paths(QStringLiteral("centres/"))) {
            // mid(8) drops "centres/" and chopped(4) drops ".txt": "centres/spzx.txt" gives
            // "spzx".
            const QString table = path.mid(8).chopped(4);
            if (!store::layout::centre(table))
                diagnostics_.error(path, 0, QStringLiteral("no centre table \"%1\"").arg(table));
        }
        // Catalogues are read in the layout's centre order, not file order. A centre with no
        // catalogue file keeps its empty table.
        for (const store::layout::Centre& centre : store::layout::centres()) {
            const QString path = QStringLiteral("centres/") + centre.table + QStringLiteral(".txt");
            if (!sources_.contains(path))
                continue;
            const QList<CatalogueEntry> entries =
                CatalogueParser::parse(centre.prefix, sources_.text(path), path, diagnostics_);
            CentreTable& table = model_.table(centre.table);
            // Number of the latest level-1 entry; deeper entries take their default folder from
            // it. An entry before any level-1 entry passes it empty.
            QString levelOne;
            for (const CatalogueEntry& entry : entries) {
                if (entry.level == 1)
                    levelOne = entry.xxbh;
                CentreRow row;
                row.xxbh = entry.xxbh;
                row.name = entry.title;
                if (!entry.document.isEmpty())
                    attachDocument(centre, entry, levelOne, path, row);
                // The row is appended even when its document could not be attached, so the table
                // holds every catalogue entry in catalogue order.
                table.rows.append(row);
            }
        }
    }

    void attachDocument(const store::layout::Centre& centre, const CatalogueEntry& entry, const QString& levelOne,
                        const QString& catalogueFile, CentreRow& row) {
        auto it = documents_.find(entry.document);
        if (it == documents_.end()) {
            diagnostics_.error(catalogueFile, entry.line, QStringLiteral("no document \"%1\"").arg(entry.document));
            return;
        }
        // A document may back only one entry. A later use is reported and left without a document.
        if (used_.contains(entry.document)) {
            const Origin& first = used_[entry.document];
            diagnostics_.error(catalogueFile, entry.line,
                               QStringLiteral("document \"%1\" is already used at %2:%3")
                                   .arg(entry.document, first.file)
                                   .arg(first.line));
            return;
        }
        // The use is recorded before the header checks below, so a document with header errors is
        // not also reported as unused.
        used_.insert(entry.document, {catalogueFile, entry.line});
        const DocumentSource& doc = *it;

        // The entry's folder: its own, or one per top-level chapter (its number and "00").
        QString link = store::layout::chapterFolder(levelOne);
        if (doc.header.contains(QStringLiteral("folder"))) {
            const DocumentSource::Field& folder = doc.header[QStringLiteral("folder")];
            static const QRegularExpression tenDigits(QStringLiteral("^\\d{10}$"));
            if (!tenDigits.match(folder.value).hasMatch())
                diagnostics_.error(doc.file, folder.line, QStringLiteral("folder must be ten digits"));
            else if (store::layout::reservedFolders().contains(folder.value))
                diagnostics_.error(doc.file, folder.line,
                                   QStringLiteral("folder %1 holds the reader's own files").arg(folder.value));
            else
                link = folder.value;
        }
        // The row's link is the folder the page is written to, and later files of this entry are
        // placed beside it.
        row.link = link;
        row.eee = eeeForDocuments;

        // Keywords are separated by spaces. Each word becomes an index term, then the entry's
        // title, so index terms follow catalogue order.
        const QString keywords = doc.value(QStringLiteral("keywords"));
        const QStringList words = keywords.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& word : words)
            indexTerms_.append(word);
        indexTerms_.append(entry.title);

        const bool hasKeyword = doc.header.contains(QStringLiteral("keyword"));
        const bool hasExplain = doc.header.contains(QStringLiteral("explain"));
        // keyword and explain must both be present or both absent. When only one is given, neither
        // is stored.
        if (hasKeyword != hasExplain) {
            diagnostics_.error(doc.file, doc.line, QStringLiteral("\"keyword\" and \"explain\" go together"));
        } else if (hasKeyword) {
            row.jbmc = doc.value(QStringLiteral("keyword"));
            row.jbnr = doc.value(QStringLiteral("explain"));
            indexTerms_.append(row.jbmc);
        }

        // Letters, digits, "_", "." and "-" only, shared by bb and nycd, so neither name can hold
        // a slash.
        static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        if (doc.header.contains(QStringLiteral("bb"))) {
            const DocumentSource::Field& bb = doc.header[QStringLiteral("bb")];
            if (!plainName.match(bb.value).hasMatch())
                diagnostics_.error(doc.file, bb.line, QStringLiteral("bb is a program name without \".exe\""));
            else
                row.bb = bb.value;
        }

        // The page's store path is contentFolder, then the entry's folder, then the file name made
        // from its number. Pictures and rendered pages both use it.
        const QString filePath = store::layout::contentFolder + QLatin1Char('/') + link + QLatin1Char('/') +
                                 store::layout::documentFileName(row.xxbh);
        // Only the jmzx centre holds pictures. A size or frame header elsewhere is reported, but
        // the page is still rendered.
        const bool picture = centre.table == QLatin1String("jmzx");
        for (const QString& key : {QStringLiteral("size"), QStringLiteral("frame")})
            if (!picture && doc.header.contains(key))
                diagnostics_.error(doc.file, doc.header[key].line,
                                   QStringLiteral("\"%1\" is only for pictures (the interface centre)").arg(key));
        QString text;
        if (picture) {
            // A picture document is drawn and stored as JPEG. Its plain text still feeds the row's
            // search text.
            Picture pic = Picture::parse(row.name, doc.body, doc.file, diagnostics_);
            applyPictureHeader(doc, pic);
            addFile(filePath, Picture::toJpeg(pic.draw(doc.file, diagnostics_)), {doc.file, doc.line});
            text = pic.plainText();
            if (doc.header.contains(QStringLiteral("nycd")))
                diagnostics_.error(doc.file, doc.header[QStringLiteral("nycd")].line,
                                   QStringLiteral("pictures have no source-code folder"));
        } else {
            // Link targets are written relative to this page's folder, and they are handed to the
            // renderer only when a links table was given.
            const PageLinks links = pageLinks(filePath);
            const RenderedDocument rendered = Markup::render(row.name, doc.body, doc.file, diagnostics_,
                                                             codeOptions(centre.table), links_ ? &links : nullptr);
            addFile(filePath, platform::gbk::encode(rendered.html), {doc.file, doc.line});
            text = rendered.plainText;
            // cc marks rows whose page holds code.
            if (rendered.hasCode)
                row.cc = QStringLiteral("1");
            if (doc.header.contains(QStringLiteral("nycd"))) {
                const DocumentSource::Field& nycd = doc.header[QStringLiteral("nycd")];
                if (!plainName.match(nycd.value).hasMatch()) {
                    diagnostics_.error(doc.file, nycd.line, QStringLiteral("nycd is a plain folder name"));
                } else if (rendered.codeFiles.isEmpty()) {
                    diagnostics_.error(doc.file, nycd.line,
                                       QStringLiteral("nycd needs at least one code block with file=NAME"));
                } else {
                    row.nycd = nycd.value;
                    // Each such block is written to sourceCodeFolder/nycd/NAME. Two blocks with
                    // one name collide in addFile, and only the first is written.
                    for (const CodeFile& code : rendered.codeFiles)
                        addFile(store::layout::sourceCodeFolder + QLatin1Char('/') + nycd.value + QLatin1Char('/') +
                                    code.name,
                                platform::gbk::encode(code.text), {doc.file, nycd.line});
                }
            }
        }
        // The demo's lessons play as their page, shown by the desktop's opener: the video centre's
        // entry program next to the page, and the learning-video program a bb names.
        if (centre.table == QLatin1String("spzx"))
            addFile(store::layout::contentFolder + QLatin1Char('/') + link + QLatin1Char('/') + row.xxbh +
                        QStringLiteral(".exe"),
                    lessonProgram(store::layout::documentFileName(row.xxbh)), {doc.file, doc.line}, true);
        // The bb program lives in videoFolder, so the page path it receives is relative to that
        // folder, as lessonProgram expects.
        if (!row.bb.isEmpty())
            addFile(store::layout::videoFolder + QLatin1Char('/') + row.bb + QStringLiteral(".exe"),
                    lessonProgram(QStringLiteral("../") + link + QLatin1Char('/') +
                                  store::layout::documentFileName(row.xxbh)),
                    {doc.file, doc.header[QStringLiteral("bb")].line}, true);
        // The search text joins keywords and page text. With no keywords, the leading space is
        // trimmed away by collapse.
        row.mark = collapse(keywords + QLatin1Char(' ') + text);
    }

    // A program that shows a page of the store (relative to the program's folder) with the
    // desktop's opener, as the reader opens folders; its exit code is the opener's.
    static QByteArray lessonProgram(const QString& page) {
        // The path is split at its last slash: "a/b/c.htm" gives folder "a/b" and file "c.htm". A
        // path without a slash gives folder "." and the whole path as file.
        const int slash = int(page.lastIndexOf(QLatin1Char('/')));
        const QString folder = slash < 0 ? QStringLiteral(".") : page.left(slash);
        const QString file = page.mid(slash + 1);
        // The script resolves the folder against its own directory and exits 1 if that fails. It
        // then runs the opener named by the environment variable, or xdg-open.
        return QStringLiteral("#!/bin/sh\n"
                              "# 演示内容的视频课程：用桌面的打开程序显示本讲的页面。\n"
                              "page=\"$(cd \"$(dirname \"$0\")/%1\" && pwd)/%2\" || exit 1\n"
                              "exec \"${DEXLORE_OPENER:-xdg-open}\" \"$page\"\n")
            .arg(folder, file)
            .toUtf8();
    }

    // Both headers are optional. An invalid one is reported and leaves the picture's parsed value
    // as it was.
    void applyPictureHeader(const DocumentSource& doc, Picture& pic) {
        if (doc.header.contains(QStringLiteral("size"))) {
            const DocumentSource::Field& size = doc.header[QStringLiteral("size")];
            static const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)$"));
            const auto m = form.match(size.value);
            // On a failed match captured gives an empty string, so w and h are 0 and the range
            // test fails as well. "800x600" passes; "100x600" and "800x" do not.
            const int w = m.captured(1).toInt();
            const int h = m.captured(2).toInt();
            if (!m.hasMatch() || w < 200 || h < 150 || w > 2000 || h > 2000)
                diagnostics_.error(doc.file, size.line, QStringLiteral("size is WIDTHxHEIGHT, 200x150 to 2000x2000"));
            else
                pic.size = QSize(w, h);
        }
        if (doc.header.contains(QStringLiteral("frame"))) {
            const DocumentSource::Field& frame = doc.header[QStringLiteral("frame")];
            // "window" keeps whatever framing the picture already has.
            if (frame.value == QLatin1String("none"))
                pic.framed = false;
            else if (frame.value != QLatin1String("window"))
                diagnostics_.error(doc.file, frame.line, QStringLiteral("frame is \"window\" or \"none\""));
        }
    }

    void reportUnusedDocuments() {
        for (const QString& name : std::as_const(documentOrder_))
            if (const DocumentSource& doc = documents_[name]; !used_.contains(doc.name))
                diagnostics_.error(doc.file, doc.line,
                                   QStringLiteral("document \"%1\" is in no catalogue").arg(doc.name));
    }

    // Blank lines and lines that start with "#" after trimming are skipped.
    void readIndexTerms() {
        const QString path = QStringLiteral("index.txt");
        const QStringList lines = sources_.text(path).split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n) {
            const QString term = lines[n].trimmed();
            if (term.isEmpty() || term.startsWith(QLatin1Char('#')))
                continue;
            indexTerms_.append(term);
        }
        // Duplicates are dropped, keeping the first occurrence and comparing case-sensitively:
        // ["A", "B", "A"] gives ["A", "B"].
        QSet<QString> seen;
        for (const QString& term : std::as_const(indexTerms_)) {
            if (!seen.contains(term)) {
                seen.insert(term);
                model_.indexTerms.append(term);
            }
        }
    }

    // PersonalSource fills the model's personal records and lists the file names they need. Each
    // needed file must exist, and each file present must be needed.
    void readPersonal() {
        const QString path = QStringLiteral("personal/catalogue.txt");
        QStringList needed;
        PersonalSource::parse(sources_.text(path), path, model_, needed, diagnostics_);
        QSet<QString> used;
        for (const QString& name : needed) {
            const QString source = QStringLiteral("personal/files/") + name;
            if (!sources_.contains(source)) {
                diagnostics_.error(path, 0, QStringLiteral("no file %1").arg(source));
                continue;
            }
            // A file is marked used only when it exists, so the reverse check below reports only
            // files no record names.
            used.insert(source);
            addFile(store::layout::personalFolder + QLatin1Char('/') + name,
                    platform::gbk::encode(sources_.text(source)), {source, 0});
        }
        for (const QString& source : sources_.paths(QStringLiteral("personal/files/")))
            if (!used.contains(source))
                diagnostics_.error(source, 0, QStringLiteral("no personal code record names this file"));
    }

    // Each of the three pages is optional and has a built-in default. Names other than home,
    // welcome and report, and second definitions, are reported and dropped.
    void writePages() {
        QHash<QString, DocumentSource> pages;
        for (const QString& path : sources_.paths(QStringLiteral("pages/"))) {
            for (const DocumentSource& doc : DocumentSource::parseFile(sources_.text(path), path, diagnostics_)) {
                static const QStringList names = {"home", "welcome", "report"};
                if (!names.contains(doc.name))
                    diagnostics_.error(path, doc.line,
                                       QStringLiteral("no page \"%1\" (home, welcome or report)").arg(doc.name));
                else if (pages.contains(doc.name))
                    diagnostics_.error(path, doc.line, QStringLiteral("page \"%1\" given twice").arg(doc.name));
                else
                    pages.insert(doc.name, doc);
            }
        }
        // An empty or missing title header falls back to the page's default title.
        const auto pageTitle = [](const DocumentSource& doc, const QString& fallback) {
            const QString title = doc.value(QStringLiteral("title"));
            return title.isEmpty() ? fallback : title;
        };

        QString home;
        if (pages.contains(QStringLiteral("home"))) {
            const DocumentSource& doc = pages[QStringLiteral("home")];
            const PageLinks links = pageLinks(store::layout::homeDocument);
            home = Markup::render(pageTitle(doc, QStringLiteral("ASP.NET Dexlore")), doc.body, doc.file, diagnostics_,
                                  codeOptions(QString()), links_ ? &links : nullptr)
                       .html;
        } else {
            home = Markup::page(
                QStringLiteral("ASP.NET Dexlore"),
                QStringLiteral("<h1>ASP.NET Dexlore</h1>\r\n<p class=a1>请在左侧目录中选择要阅读的文档。</p>\r\n"));
        }
        addFile(store::layout::homeDocument, platform::gbk::encode(home), {QStringLiteral("pages/"), 0});

        QString report;
        if (pages.contains(QStringLiteral("report"))) {
            const DocumentSource& doc = pages[QStringLiteral("report")];
            const PageLinks links = pageLinks(store::layout::reportPage);
            report = Markup::render(pageTitle(doc, QStringLiteral("关键数据报表")), doc.body, doc.file, diagnostics_,
                                    codeOptions(QString()), links_ ? &links : nullptr)
                         .html;
            // The marker is counted in the rendered HTML, so it must survive rendering unchanged.
            // The default page holds it exactly once.
            if (report.count(store::layout::reportMarker) != 1)
                diagnostics_.error(doc.file, doc.line,
                                   QStringLiteral("the report page must hold the marker %1 exactly once")
                                       .arg(store::layout::reportMarker));
        } else {
            report = Markup::page(QStringLiteral("关键数据报表"),
                                  QStringLiteral("<h1>关键数据报表</h1>\r\n<p class=a1>") +
                                      store::layout::reportMarker + QStringLiteral("</p>\r\n"));
        }
        addFile(store::layout::reportPage, platform::gbk::encode(report), {QStringLiteral("pages/"), 0});

        // Set again after parse, which returns a new Picture. applyPictureHeader can only clear
        // framed, so the welcome picture is always unframed.
        Picture welcome;
        welcome.framed = false;
        if (pages.contains(QStringLiteral("welcome"))) {
            const DocumentSource& doc = pages[QStringLiteral("welcome")];
            welcome = Picture::parse(pageTitle(doc, QString()), doc.body, doc.file, diagnostics_);
            welcome.framed = false;
            applyPictureHeader(doc, welcome);
            addFile(store::layout::welcomePicture, Picture::toJpeg(welcome.draw(doc.file, diagnostics_)),
                    {doc.file, doc.line});
        } else {
            // Without a welcome page, the picture is a single heading element.
            welcome.elements.append({0, QStringLiteral("heading"), {QStringLiteral("ASP.NET Dexlore")}});
            addFile(store::layout::welcomePicture, Picture::toJpeg(welcome.draw(QString(), diagnostics_)), {});
        }
        // A blank 800x600 picture is always written.
        addFile(store::layout::blankPicture, Picture::toJpeg(Picture::blank(QSize(800, 600))), {});
        // The option flag file: the note button is off until the user turns it on.
        addFile(store::layout::optionFlagFile, QByteArrayLiteral("0\r\n"), {});
    }

    // Code blocks without a language tag take their centre's language.
    CodeOptions codeOptions(const QString& table) {
        // The highlighter is a member of this Compilation, so the options must not outlive it.
        CodeOptions options;
        options.defaultLanguage = SourceCompiler::defaultCodeLanguage(table);
        options.highlighter = highlightCode_ ? &highlighter_ : nullptr;
        return options;
    }

    // Links are written relative to the page's folder.
    PageLinks pageLinks(const QString& pagePath) const {
        static const ReferenceLinks none;
        // The page's folder is its path without the last section: "a/b/c.htm" gives "a/b".
        return {links_ ? *links_ : none, pagePath.section(QLatin1Char('/'), 0, -2)};
    }

    // The key is lower-cased, so "A/X.htm" and "a/x.htm" collide. The second is reported against
    // the first and not written.
    void addFile(const QString& path, const QByteArray& bytes, const Origin& origin, bool executable = false) {
        const QString key = path.toLower();
        if (files_.contains(key)) {
            const Origin& first = files_[key];
            diagnostics_.error(origin.file, origin.line,
                               QStringLiteral("%1 is already written for %2:%3").arg(path, first.file).arg(first.line));
            return;
        }
        files_.insert(key, origin);
        model_.files.append({path, bytes, executable});
    }

    const Sources& sources_;
    StoreModel model_;
    Diagnostics diagnostics_;
    QHash<QString, DocumentSource> documents_;
    QStringList documentOrder_;
    // Document name to the catalogue line that first used it.
    QHash<QString, Origin> used_;
    QHash<QString, Origin> files_; // lower-case store path: the reader's file system ignores case
    QStringList indexTerms_;
    bool highlightCode_ = true;
    const ReferenceLinks* links_ = nullptr;
    // One highlighter serves every page of the compilation.
    CodeHighlighter highlighter_;
};

} // namespace

// An empty table name, as the home and report pages pass, gives "csharp".
QString SourceCompiler::defaultCodeLanguage(const QString& table) {
    // The interface centre is about page design; every other centre teaches C# code-behind.
    return table == QLatin1String("jmzx") ? QStringLiteral("html") : QStringLiteral("csharp");
}

// Each call compiles with a fresh Compilation, so no state carries over between calls.
StoreModel SourceCompiler::compile(const Sources& sources, bool highlightCode, const ReferenceLinks* links) {
    return Compilation(sources, highlightCode, links).run();
}

} // namespace content
