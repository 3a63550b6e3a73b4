/*
 * Turns lines of sample code into lines of HTML with GNU source-highlight, wrapping each token
 * kind in a span with a one-letter class. A language tag picks a definition file from
 * languageTable, and tags without one are only escaped. The first coloured request builds
 * Languages: a temporary folder with links to source-highlight's definitions, our own VB.NET and
 * server-page definitions, and a formatter manager whose SpanFormatters all append to one shared
 * string. highlight then feeds each line through one SourceHighlighter and takes that string as
 * the line's HTML.
 */
#include "codehighlighter.h"

#include "markup.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/regexrulefactory.h>
#include <srchilite/settings.h>
#include <srchilite/sourcehighlighter.h>
#include <stdexcept>

namespace content {

namespace {

// Debian's source-highlight knows VB Script only; VB.NET gets a definition of its own.
const char* const vbnetDefinition = R"lang(comment start "'"

environment string delim "\"" "\"" begin
  specialchar = '""'
end

preproc = "Imports" nonsensitive

type = "Boolean|Byte|Char|Date|Decimal|Double|Integer|Long|Object|SByte|Short|Single|String",
  "UInteger|ULong|UShort" nonsensitive

keyword = "AddHandler|AddressOf|Alias|And|AndAlso|As|ByRef|ByVal|Call|Case|Catch|CBool|CDate|CDbl",
  "CInt|Class|CLng|CObj|Const|Continue|CStr|CType|Declare|Default|Delegate|Dim|DirectCast|Do",
  "Each|Else|ElseIf|End|Enum|Erase|Error|Event|Exit|False|Finally|For|Friend|Function|Get",
  "GetType|Global|GoTo|Handles|If|Implements|In|Inherits|Interface|Is|IsNot|Let|Lib|Like|Loop",
  "Me|Mod|Module|MustInherit|MustOverride|MyBase|MyClass|Namespace|Narrowing|New|Next|Not",
  "Nothing|NotInheritable|NotOverridable|Of|On|Operator|Option|Optional|Or|OrElse|Overloads",
  "Overridable|Overrides|ParamArray|Partial|Private|Property|Protected|Public|RaiseEvent",
  "ReadOnly|ReDim|RemoveHandler|Resume|Return|Select|Set|Shadows|Shared|Static|Step|Stop",
  "Structure|Sub|SyncLock|Then|Throw|To|True|Try|TryCast|TypeOf|Using|When|While|Widening",
  "With|WithEvents|WriteOnly|Xor" nonsensitive

number = '\<[+-]?((&H[[:xdigit:]]+)|(([[:digit:]]*\.)?[[:digit:]]+([eE][+-]?[[:digit:]]+)?))[DFILRS]?\>'
)lang";

// Markup with server-side code: server comments, page directives, and code blocks and expressions
// (<% %>, <%= %>, <%# %>, <%: %>) in the page's language, also inside tags and their quoted values.
// SERVER is the page language's definition.
const char* const markupDefinition = R"lang(comment delim "<%--" "--%>" multiline

state preproc delim "<%@" "%>" multiline begin
  include "key_string.lang"
end

state preproc delim '<%[#:=]*' "%>" multiline begin
  include "SERVER"
end

state keyword delim '<(?![sS][cC][rR][iI][pP][tT]|[sS][tT][yY][lL][eE])(/)?[[:alpha:]]([[:word:]:.-]*)' '(/)?>' multiline begin
  state preproc delim '<%[#:=]*' "%>" multiline begin
    include "SERVER"
  end
  environment string delim "\"" "\"" multiline begin
    state preproc delim '<%[#:=]*' "%>" multiline begin
      include "SERVER"
    end
  end
  environment string delim "'" "'" multiline begin
    state preproc delim '<%[#:=]*' "%>" multiline begin
      include "SERVER"
    end
  end
  (type,normal,symbol) = `([^="[:blank:]>]+)([[:blank:]]*)(=)`
  type = '[[:alnum:]]+'
end

include "html.lang"
)lang";

struct Language {
    const char* tag;
    const char* definition; // a file of source-highlight's data folder, or one of ours (ownDefinitions)
};

// The order here is the order languages() reports. Several tags share a definition, and "html"
// also goes through the server-page definition, so plain HTML still gets its server blocks
// coloured.
const Language languageTable[] = {
    {"csharp", "csharp.lang"},
    {"cs", "csharp.lang"},
    {"vb", "vbnet.lang"},
    {"vbnet", "vbnet.lang"},
    {"sql", "sql.lang"},
    {"aspx", "aspx.lang"},
    {"ascx", "aspx.lang"},
    {"html", "aspx.lang"},
    {"xml", "xml.lang"},
    {"config", "xml.lang"},
    {"javascript", "javascript.lang"},
    {"js", "javascript.lang"},
};

// The match is exact and case-sensitive, so "CS" finds nothing. A null result means the language
// is not coloured at all.
const char* definitionOf(const QString& language) {
    for (const Language& l : languageTable)
        if (language == QLatin1String(l.tag))
            return l.definition;
    return nullptr;
}

// Several elements share a class: type, usertype and classname all become "t". Any other element
// gets an empty string, which SpanFormatter writes without a span.
QString classOf(const std::string& element) {
    static const QHash<QByteArray, QString> classes = {
        {"keyword", QStringLiteral("k")},     {"type", QStringLiteral("t")},    {"usertype", QStringLiteral("t")},
        {"classname", QStringLiteral("t")},   {"string", QStringLiteral("s")},  {"regexp", QStringLiteral("s")},
        {"specialchar", QStringLiteral("s")}, {"comment", QStringLiteral("c")}, {"number", QStringLiteral("n")},
        {"preproc", QStringLiteral("p")}};
    return classes.value(QByteArray::fromStdString(element));
}

// Appends each piece the highlighter hands over to the line being built.
class SpanFormatter : public srchilite::Formatter {
public:
    // Keeps a reference to the caller's string, so that string must outlive the formatter;
    // Languages guarantees this by declaring line before formatters.
    SpanFormatter(QString& line, QString cls) : line_(line), class_(std::move(cls)) {}
    void format(const std::string& s, const srchilite::FormatterParams*) override {
        const QString text = Markup::escape(QString::fromStdString(s));
        // A piece with no class, or one that is only whitespace, is appended bare, so the spaces
        // between two keywords never get a span of their own.
        if (class_.isEmpty() || text.trimmed().isEmpty())
            line_ += text;
        else
            line_ += QStringLiteral("<span class=") + class_ + QLatin1Char('>') + text + QStringLiteral("</span>");
    }

private:
    QString& line_;
    QString class_;
};

} // namespace

// The order of the members matters: manager takes the address of ruleFactory, and every
// SpanFormatter binds a reference to line, so both must be built first. The default formatter has
// an empty class, so any element without a formatter of its own comes out unstyled.
struct CodeHighlighter::Languages {
    srchilite::RegexRuleFactory ruleFactory;
    srchilite::LangDefManager manager{&ruleFactory};
    QTemporaryDir ownDefinitions;
    QString line;
    srchilite::FormatterManager formatters{srchilite::FormatterPtr(new SpanFormatter(line, QString()))};

    Languages() {
        for (const char* element : {"keyword", "type", "usertype", "classname", "string", "regexp", "specialchar",
                                    "comment", "number", "preproc"})
            formatters.addFormatter(element, srchilite::FormatterPtr(new SpanFormatter(line, classOf(element))));
        // Our definitions include source-highlight's by name: they are linked in beside ours.
        const QDir data(QString::fromStdString(srchilite::Settings::retrieveDataDir()));
        // Our definitions include others by name, such as "html.lang" and "key_string.lang". The
        // links let those names resolve from the temporary folder. A failed link is not reported.
        for (const QString& name : data.entryList({QStringLiteral("*.lang")}, QDir::Files))
            QFile::link(data.filePath(name), ownDefinitions.filePath(name));
        const QString markup = QString::fromLatin1(markupDefinition);
        writeDefinition("vbnet.lang", vbnetDefinition);
        // Substitutes SERVER, so include "SERVER" becomes include "csharp.lang" here and include
        // "vbnet.lang" in the VB variant below.
        writeDefinition("aspx.lang", QString(markup).replace(QStringLiteral("SERVER"), QStringLiteral("csharp.lang")));
        writeDefinition("aspx-vb.lang",
                        QString(markup).replace(QStringLiteral("SERVER"), QStringLiteral("vbnet.lang")));
    }

    // Removes any file already at that path first, such as a link of the same name made above, so
    // the written text replaces it. It throws runtime_error if it cannot write, and records the
    // name in own so that state() loads it by path.
    void writeDefinition(const char* name, const QString& text) {
        QFile f(ownDefinitions.filePath(QLatin1String(name)));
        f.remove();
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            throw std::runtime_error(std::string("cannot write the language definition ") + name);
        own.insert(QLatin1String(name));
    }

    // Our own definitions are loaded from the temporary folder by path. Every other definition is
    // looked up by name in source-highlight's data folder.
    srchilite::HighlightStatePtr state(const char* definition) {
        if (own.contains(QLatin1String(definition)))
            return manager.getHighlightState(ownDefinitions.path().toStdString(),
                                             ownDefinitions.filePath(QLatin1String(definition)).toStdString());
        return manager.getHighlightState(definition);
    }

    QSet<QString> own;
};

CodeHighlighter::CodeHighlighter() = default;
CodeHighlighter::~CodeHighlighter() = default;

QStringList CodeHighlighter::languages() {
    QStringList tags;
    for (const Language& l : languageTable)
        tags.append(QLatin1String(l.tag));
    return tags;
}

bool CodeHighlighter::colours(const QString& language) {
    return definitionOf(language) != nullptr;
}

// Always returns one HTML string for each input line, in the same order, including for languages
// that are not coloured.
QStringList CodeHighlighter::highlight(const QString& language, const QStringList& lines) {
    QStringList html;
    const char* definition = definitionOf(language);
    if (!definition) {
        for (const QString& line : lines)
            html.append(Markup::escape(line));
        return html;
    }
    // Built lazily, so the linking and writing cost nothing unless some code actually needs
    // colour.
    if (!languages_)
        languages_ = std::make_unique<Languages>();
    // Server code in a page follows its directive's language.
    static const QRegularExpression vbPage(QStringLiteral("<%@[^%]*\\bLanguage\\s*=\\s*\"?vb"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only tags that resolve to aspx.lang are checked. The lines are joined first, so a directive
    // on any line switches the whole block.
    if (QLatin1String(definition) == QLatin1String("aspx.lang") && lines.join(QLatin1Char('\n')).contains(vbPage))
        definition = "aspx-vb.lang";
    srchilite::SourceHighlighter highlighter(languages_->state(definition));
    highlighter.setFormatterManager(&languages_->formatters);
    highlighter.setOptimize(true);
    // One highlighter serves every line, so its state carries across lines: a multiline comment or
    // tag opened on one line stays open on the next. The shared buffer is cleared first because
    // the formatters only append to it.
    for (const QString& line : lines) {
        languages_->line.clear();
        highlighter.highlightParagraph(line.toStdString());
        html.append(languages_->line);
    }
    return html;
}

} // namespace content
