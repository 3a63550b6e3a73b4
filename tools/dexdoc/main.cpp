// dexdoc: what the reader's document model makes of a document.
#include "html/document.h"
#include "html/marking.h"
#include "html/sourcecode.h"
#include "platform/fileerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// Printed by main to stderr whenever run returns a negative value, followed by exit status 2.
const char usage[] = "usage: dexdoc text FILE\n"
                     "       dexdoc source FILE\n"
                     "       dexdoc mark FILE WORD1 [WORD2 [WORD3]] [-o OUT]\n"
                     "FILE is a program path (\"E:\\orvane\\...\") or a host path.\n";

// Writes the UTF-8 bytes exactly as they are, with no newline added.
void print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int mark(const QStringList& args) {
    QStringList words;
    QString out;
    // Options begin after "mark FILE" at index 3. "-o" consumes the next argument and anything
    // else is a word, so a trailing "-o" with nothing after it is a usage error.
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o")) {
            if (i + 1 >= args.size())
                return -1;
            out = args[++i];
        } else {
            words << args[i];
        }
    }
    // Takes one to three words; missing ones are padded with empty strings because highlightWords
    // always takes three.
    if (words.isEmpty() || words.size() > 3)
        return -1;
    while (words.size() < 3)
        words << QString();
    const html::Document document = html::Document::load(args[2]);
    const html::HighlightResult result = html::highlightWords(document, words[0], words[1], words[2]);
    // The label is printed only when the result carries one.
    if (result.label)
        print(*result.label + QLatin1Char('\n'));
    if (!out.isEmpty()) {
        QFile file(out);
        // The byte-order mark makes any reader take the bytes as UTF-8, whatever the meta says.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("\xEF\xBB\xBF") != 3 ||
            file.write(document.toHtml()) < 0) {
            std::fprintf(stderr, "dexdoc: cannot write %s: %s\n", qPrintable(out), qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}

int run(const QStringList& args) {
    // args[0] is the program, args[1] the command and args[2] the FILE; "text" and "source" accept
    // nothing after FILE.
    if (args.size() < 3)
        return -1;
    const QString& command = args[1];
    if (command == QLatin1String("text") && args.size() == 3) {
        print(html::Document::load(args[2]).bodyText() + QLatin1Char('\n'));
        return 0;
    }
    if (command == QLatin1String("source") && args.size() == 3) {
        const html::SourceCode source = html::readSourceCode(args[2]);
        // Finding no source paragraphs is reported but still exits 0; the trailing newline is
        // printed only when paragraphs were found.
        if (!source.found)
            std::fprintf(stderr, "dexdoc: no source-code paragraphs\n");
        print(source.text);
        if (source.found)
            print(QStringLiteral("\n"));
        return 0;
    }
    if (command == QLatin1String("mark"))
        return mark(args);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const int rc = run(app.arguments());
        if (rc < 0) {
            std::fputs(usage, stderr);
            return 2;
        }
        return rc;
    } catch (const platform::FileError& e) {
        std::fprintf(stderr, "dexdoc: cannot read %s (error %d)\n", qPrintable(e.path()), e.number());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dexdoc: %s\n", e.what());
        return 1;
    }
}
