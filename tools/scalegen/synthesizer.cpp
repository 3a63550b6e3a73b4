/*
 * Generates deterministic synthetic content from fixed word lists: centre rows, document pages and
 * index terms. Each random choice comes from an mt19937 seeded by a hash of the table name or the
 * record number. The same table therefore yields the same rows every time rows() runs, and a page
 * depends only on its record. Records are split over the tables, and each table becomes chapters,
 * sections and document rows beneath them. The constructor draws one JPEG once and returns it for
 * every picture entry.
 */
#include "synthesizer.h"

#include "contentc/markup.h"
#include "contentc/picture.h"
#include "platform/gbk.h"
#include "store/layout.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace scalegen {

namespace {

const QStringList& vocabulary() {
    static const QStringList words = {
        "页面",          "控件",         "数据绑定",      "视图状态",       "会话",          "缓存",       "连接",
        "命令",          "参数",         "事务",          "存储过程",       "分页",          "排序",       "筛选",
        "验证",          "身份验证",     "授权",          "角色",           "母版页",        "主题",       "用户控件",
        "事件",          "委托",         "泛型",          "集合",           "接口",          "继承",       "异常",
        "日志",          "配置",         "部署",          "性能",           "安全",          "加密",       "上传",
        "下载",          "邮件",         "报表",          "导出",           "图表",          "树形菜单",   "导航",
        "站点地图",      "全球化",       "本地化",        "异步",           "线程",          "文件",       "目录",
        "正则表达式",    "字符串",       "日期",          "数组",           "索引",          "查询",       "视图",
        "触发器",        "游标",         "序列化",        "反射",           "特性",          "属性",       "方法",
        "GridView",      "DataList",     "Repeater",      "ListView",       "DetailsView",   "FormView",   "TextBox",
        "Button",        "DropDownList", "CheckBoxList",  "Calendar",       "TreeView",      "Menu",       "Login",
        "SqlConnection", "SqlCommand",   "SqlDataReader", "SqlDataAdapter", "DataSet",       "DataTable",  "DataView",
        "Session",       "Cookie",       "ViewState",     "Cache",          "Application",   "Request",    "Response",
        "Server",        "HttpContext",  "HttpHandler",   "HttpModule",     "Global.asax",   "web.config", "LINQ",
        "XML",           "JSON",         "AJAX",          "UpdatePanel",    "ScriptManager", "WebService", "WCF"};
    return words;
}

const QStringList& titleEndings() {
    static const QStringList endings = {"详解",     "实例", "的用法", "入门",     "技巧",
                                        "常见问题", "原理", "进阶",   "最佳实践", "完整示例"};
    return endings;
}

const QStringList& phrases() {
    static const QStringList list = {"在实际项目中经常需要", "下面的示例演示了如何",    "需要注意的是",
                                     "为了提高程序的性能，", "这种写法的优点是",        "与前面的方法相比，",
                                     "运行程序后可以看到",   "如果出现异常，应当",      "在 web.config 中配置",
                                     "通过参数化查询可以",   "使用 using 语句可以确保", "每次回发时都会"};
    return list;
}

// A fixed seed from a text, the same in every run and process (qHash is seeded per process).
std::uint32_t seedOf(const QString& text) {
    // An FNV-1a hash (32-bit offset basis and prime) over the UTF-16 code units, so the seed does
    // not change between runs.
    std::uint32_t h = 2166136261u;
    for (QChar c : text)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

// Terms that few records hold, as real marks have besides their common words: a thousand three-character
// Chinese terms and a thousand ASCII names, each in about one document of a thousand.
QString rareTerms(const QString& xxbh) {
    static const QString first = QStringLiteral("甲乙丙丁戊己庚辛壬癸");
    static const QString second = QStringLiteral("子丑寅卯辰巳午未申酉");
    static const QString third = QStringLiteral("金木水火土风雷云霜雪");
    static const char* const syllables[] = {"Ka", "Lo", "Mi", "Nu", "Pe", "Qi", "Ro", "Su", "Ty", "Vo"};
    // XORing with a constant keeps this stream apart from the Words stream seeded by the same
    // record in document(). Three digits of 0–9 give 10 × 10 × 10 = 1000 Chinese terms and 1000
    // ASCII names.
    std::mt19937 rng(seedOf(xxbh) ^ 0x9e3779b9u);
    const auto digit = [&] { return int(std::uniform_int_distribution<int>(0, 9)(rng)); };
    // For example, digits 2, 0, 9 pick 丙, 子 and 雪.
    const QString cjk = QString(first[digit()]) + second[digit()] + third[digit()];
    // The first syllable keeps its capital and the next two are lowercased, so "Ka", "Lo", "Mi"
    // give "KalomiHandler".
    const QString ascii = QString::fromLatin1(syllables[digit()]) + QString::fromLatin1(syllables[digit()]).toLower() +
                          QString::fromLatin1(syllables[digit()]).toLower() + QStringLiteral("Handler");
    return QStringLiteral("相关：") + cjk + QStringLiteral("，") + ascii + QStringLiteral("。");
}

class Words {
public:
    explicit Words(std::uint32_t seed) : rng_(seed) {}
    // Both bounds are inclusive.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    const QString& pick(const QStringList& list) { return list[number(0, int(list.size()) - 1)]; }

    QString title() {
        QString t = pick(vocabulary());
        // Half of the titles join two vocabulary words before the ending.
        if (number(0, 1))
            t += pick(vocabulary());
        return t + pick(titleEndings());
    }
    // About `chars` characters of sentences.
    QString text(int chars) {
        QString out;
        // Whole sentences are added until the length reaches chars, so the result can overshoot by
        // up to one sentence.
        while (out.size() < chars) {
            out += pick(phrases());
            for (int i = number(2, 5); i > 0; --i)
                out += pick(vocabulary()) + (number(0, 2) ? QStringLiteral("和") : QStringLiteral("的"));
            out += pick(vocabulary()) + QStringLiteral("。");
        }
        return out;
    }

private:
    std::mt19937 rng_;
};

} // namespace

Synthesizer::Synthesizer(qint64 records, const QString& onlyTable) : records_(records) {
    // A named table receives every record; otherwise the records go to every routed centre table.
    if (!onlyTable.isEmpty())
        tables_ = QStringList{onlyTable};
    else
        for (const store::layout::Centre& c : store::layout::centres())
            if (c.routed)
                tables_ << c.table;
    content::Picture picture;
    picture.size = QSize(640, 400);
    picture.title = QStringLiteral("界面设计");
    picture.elements.append({1, "heading", {QStringLiteral("会员登录")}});
    picture.elements.append({2, "field", {QStringLiteral("用户名"), "zhangsan"}});
    picture.elements.append({3, "password", {QStringLiteral("密码")}});
    picture.elements.append({4, "buttons", {QStringLiteral("登录"), QStringLiteral("注册")}});
    content::Diagnostics ignored;
    // The picture is drawn once, and its diagnostics are discarded.
    picture_ = content::Picture::toJpeg(picture.draw(QString(), ignored));
}

qint64 Synthesizer::rowsOf(const QString& table) const {
    const qsizetype i = tables_.indexOf(table);
    if (i < 0)
        return 0;
    // Splits evenly and gives the remainder to the first tables: 10 records over 3 tables gives 4,
    // 3 and 3.
    return records_ / tables_.size() + (i < records_ % tables_.size() ? 1 : 0);
}

void Synthesizer::rows(const QString& table, const std::function<void(const content::CentreRow&)>& add) const {
    const qint64 wanted = rowsOf(table);
    if (wanted == 0)
        return;
    const store::layout::Centre* centre = store::layout::centre(table);
    // Study modules and the practice module have fixed level-1 numbers; centres have ten chapters.
    const int chapters = table == QLatin1String("study") ? 7 : table == QLatin1String("works") ? 1 : 10;
    // Twenty sections a chapter, fewer in small tables so that every chapter gets documents.
    const int sections = int(std::clamp<qint64>(wanted / (chapters * 12), 1, 20));
    // Counts the chapter and section rows, which come before any document rows.
    const qint64 structure = chapters + qint64(chapters) * sections;
    // Ceiling division of the remaining rows over all sections, at least 1. With wanted 1000 and
    // 10 chapters: sections = clamp(1000 / 120 = 8) = 8, structure = 10 + 80 = 90, and perSection
    // = (1000 − 90 + 79) / 80 = 12, which leaves room for 1050 rows.
    const qint64 perSection = qMax<qint64>(1, (wanted - structure + chapters * sections - 1) / (chapters * sections));
    if (perSection > 8999)
        throw std::invalid_argument("too many records for one table: " + std::to_string(wanted));

    // Seeding by the table name makes every call repeat the same names and texts, which the writer
    // and the document loop both depend on.
    Words words(seedOf(table));
    qint64 emitted = 0;
    // Drops rows beyond wanted, cutting the overshoot of the loops' capacity, such as 1050 down to
    // 1000.
    const auto push = [&](const content::CentreRow& row) {
        if (emitted < wanted) {
            add(row);
            ++emitted;
        }
    };
    for (int c = 0; c < chapters && emitted < wanted; ++c) {
        content::CentreRow chapter;
        chapter.xxbh = store::layout::childNumber(centre->prefix, c);
        chapter.name = words.title();
        push(chapter);
        // Every document in a chapter shares that chapter's folder as its link.
        const QString link = store::layout::chapterFolder(chapter.xxbh);
        for (int s = 0; s < sections && emitted < wanted; ++s) {
            content::CentreRow section;
            section.xxbh = store::layout::childNumber(chapter.xxbh, s);
            section.name = words.title();
            push(section);
            for (qint64 d = 0; d < perSection && emitted < wanted; ++d) {
                content::CentreRow doc;
                doc.xxbh = store::layout::childNumber(section.xxbh, int(d));
                doc.name = words.title();
                doc.link = link;
                doc.eee = QStringLiteral("1");
                doc.mark = words.text(words.number(500, 900)) + rareTerms(doc.xxbh);
                doc.cc = QStringLiteral("1");
                // Only every tenth document (d = 0, 10, 20, …) gets jbmc and jbnr.
                if (d % 10 == 0) {
                    doc.jbmc = words.pick(vocabulary());
                    doc.jbnr = words.text(120);
                }
                push(doc);
            }
        }
    }
}

QByteArray Synthesizer::document(const content::CentreRow& row) const {
    // Every picture entry returns the same JPEG drawn by the constructor.
    if (store::layout::isPictureEntry(row.xxbh))
        return picture_;
    // Seeding by the record number gives the same page whichever call asks for it.
    Words words(seedOf(row.xxbh));
    QString body = QStringLiteral("<h1>") + content::Markup::escape(row.name) + QStringLiteral("</h1>\r\n");
    const int paragraphs = words.number(4, 9);
    for (int p = 0; p < paragraphs; ++p) {
        body += QStringLiteral("<p class=a1>") + words.text(words.number(250, 600)) + QStringLiteral("</p>\r\n");
        // After the second paragraph comes a code block of 8 to 30 lines, numbered from i down to
        // 1.
        if (p == 1) {
            QStringList code;
            for (int i = words.number(8, 30); i > 0; --i)
                code.append(QStringLiteral("    %1.%2(\"%3\");")
                                .arg(words.pick(vocabulary()), words.pick(vocabulary()))
                                .arg(i));
            // The whole block is one a2 paragraph, with its lines joined by CRLF.
            code.first().prepend(QStringLiteral("<p class=a2>"));
            code.last().append(QStringLiteral("</p>"));
            body += code.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        }
    }
    return platform::gbk::encode(content::Markup::page(row.name, body));
}

QStringList Synthesizer::indexTerms(int count) const {
    const QStringList& v = vocabulary();
    QStringList terms;
    // Builds terms in up to three passes, each stopping at count: single words first, then ordered
    // pairs of distinct words, then pairs suffixed with the running number n.
    for (int i = 0; i < v.size() && terms.size() < count; ++i)
        terms.append(v[i]);
    for (int i = 0; i < v.size() && terms.size() < count; ++i)
        for (int j = 0; j < v.size() && terms.size() < count; ++j)
            if (i != j)
                terms.append(v[i] + v[j]);
    for (int n = 0; terms.size() < count; ++n)
        terms.append(v[n % v.size()] + v[(n / v.size()) % v.size()] + QString::number(n));
    return terms;
}

} // namespace scalegen
