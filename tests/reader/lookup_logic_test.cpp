// Look-ups asked from outside the reader: what is searched for and what is refused.
#include "reader/lookuprequest.h"
#include "reader/wordlookup.h"

#include <gtest/gtest.h>

using reader::LookupRequest;
using Kind = LookupRequest::Kind;

namespace {

struct Case {
    QStringList arguments;
    Kind kind;
    QString text; // the text looked up, or a word of the reason for a refusal
};

} // namespace

TEST(LookupRequest, ArgumentsAndUrls) {
    const QString tooLong(LookupRequest::longestText + 1, QLatin1Char('a'));
    const std::vector<Case> cases = {
        {{}, Kind::None, ""},
        {{"-platform", "offscreen"}, Kind::None, ""},
        {{"--search", "GridView"}, Kind::Search, "GridView"},
        {{"--search", "  System.Web.UI.WebControls.GridView "}, Kind::Search, "System.Web.UI.WebControls.GridView"},
        {{"--search=List<T>"}, Kind::Search, "List<T>"},
        {{"dexview://search/GridView.DataBind"}, Kind::Search, "GridView.DataBind"},
        {{"DEXVIEW://search/GridView"}, Kind::Search, "GridView"},
        {{"dexview:search/DataTable"}, Kind::Search, "DataTable"},
        // Percent-encoded, and what a URL parser would take apart.
        {{"dexview://search/%E6%8E%A7%E4%BB%B6%20%E7%B1%BB"}, Kind::Search, "控件 类"},
        {{"dexview://search/DateTime%20operator%20-"}, Kind::Search, "DateTime operator -"},
        {{"dexview://search/C#?x=1"}, Kind::Search, "C#?x=1"},
        {{"dexview://search/'%20or%201=1%20--"}, Kind::Search, "' or 1=1 --"},
        // Refused.
        {{"--search"}, Kind::Refused, "为空"},
        {{"--search", "   "}, Kind::Refused, "为空"},
        {{"dexview://search/"}, Kind::Refused, "为空"},
        {{"--search", tooLong}, Kind::Refused, "超过"},
        {{"dexview://search/a%0Ab"}, Kind::Refused, "控制字符"},
        {{"--search", QString("a") + QChar(0) + "b"}, Kind::Refused, "控制字符"},
        {{"--search", QString("a") + QChar(0x202E) + "b"}, Kind::Refused, "控制字符"},
        {{"dexview://search/%FF%FE"}, Kind::Refused, "有效"},
        {{"dexview://open//etc/passwd"}, Kind::Refused, "dexview://search/"},
        {{"dexview:///search/x"}, Kind::Refused, "dexview://search/"},
        {{"dexview://"}, Kind::Refused, "dexview://search/"},
    };
    for (const Case& c : cases) {
        const LookupRequest r = LookupRequest::fromArguments(c.arguments);
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.kind, c.kind) << label;
        if (c.kind == Kind::Search)
            EXPECT_EQ(r.text, c.text) << label;
        if (c.kind == Kind::Refused) {
            EXPECT_TRUE(r.reason.contains(c.text)) << label << " -> " << r.reason.toStdString();
            EXPECT_TRUE(r.text.isEmpty()) << label;
        }
    }
}

// What a second start hands over is read back as the same look-up.
TEST(LookupRequest, HandedOverUnchanged) {
    for (const char* text : {"GridView", "List<T>", "控件 类", "C#?x=1#y", "100%", "a/b\\c", "' or 1=1 --"}) {
        LookupRequest asked = LookupRequest::fromArguments({"--search", QString::fromUtf8(text)});
        ASSERT_EQ(asked.kind, Kind::Search) << text;
        const LookupRequest back = LookupRequest::fromUrl(asked.toUrl());
        EXPECT_EQ(back.kind, Kind::Search) << text;
        EXPECT_EQ(back.text, asked.text) << text;
    }
}

// F1's word: the name under the cursor, with the dots and generic arguments that join its parts.
TEST(WordLookup, TheNameAtAPlace) {
    const QString line = "if (!Page.IsPostBack) grid.DataSource = new List<int>(); // 绑定GridView控件 a<b";
    const std::vector<std::pair<QString, QString>> cases = {
        {"Page", "Page.IsPostBack"},
        {"IsPostBack", "Page.IsPostBack"},
        {"Source", "grid.DataSource"},
        {"List", "List<int>"},
        {"GridView", "绑定GridView控件"},
        {"if", "if"},
        {"(", ""},
        {"= new", ""},
        {"a<b", "a"},
    };
    for (const auto& [at, name] : cases) {
        const int pos = line.indexOf(at);
        ASSERT_GE(pos, 0) << at.toStdString();
        EXPECT_EQ(reader::WordLookup::nameAt(line, pos), name) << at.toStdString();
    }
    // Just after a name, and at either end of the line.
    EXPECT_EQ(reader::WordLookup::nameAt("DataTable", 9), "DataTable");
    EXPECT_EQ(reader::WordLookup::nameAt("DataTable", 0), "DataTable");
    EXPECT_EQ(reader::WordLookup::nameAt("Store<T>", 8), "Store<T>");
    EXPECT_EQ(reader::WordLookup::nameAt("", 0), "");
    EXPECT_EQ(reader::WordLookup::nameAt("x", 5), "");
}
