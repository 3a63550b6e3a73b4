#include "historylisting.h"

#include "../look.h"
#include "../mainwindow.h"
#include "../program.h"
#include "historycolumns.h"
#include "historylines.h"
#include "jet/connection.h"
#include "jet/passwords.h"
#include "jet/recordset.h"
#include "jet/sqltext.h"
#include "widgets/cataloguetree.h"
#include "widgets/steps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace reader {

using widgets::tryStep;

HistoryListing::HistoryListing(MainWindow& w) : w_(w) {}
HistoryListing::~HistoryListing() = default;

QString HistoryListing::historyDatabase() {
    return Program::instance().dataRoot + "\\orvane\\6809854763\\slinkmore.htm";
}

void HistoryListing::open() {
    Controls& ui = w_.ui;
    for (QWidget* x :
         {static_cast<QWidget*>(ui.Combo2), static_cast<QWidget*>(ui.Command3), static_cast<QWidget*>(ui.Command11),
          static_cast<QWidget*>(ui.List5), static_cast<QWidget*>(ui.datalist2), static_cast<QWidget*>(ui.HScroll1),
          static_cast<QWidget*>(ui.TreeView1), static_cast<QWidget*>(ui.Frame8[0])})
        tryStep([&] { x->hide(); });
    for (QPushButton* b : {ui.Command4, ui.Command8, ui.Command9, ui.Command10, ui.Command91})
        tryStep([&] { look::setBackColour(b, b == ui.Command9 ? look::fromBgr(look::highlightColour) : QColor()); });
    ui.Timer2->stop();
    ui.Frame99->show();
    ui.Frame99->raise();
    ui.dataList6->show();
    ui.dataList6->raise();
    combo299free();
}

void HistoryListing::combo299free() {
    Controls& ui = w_.ui;
    // A connection of its own: the shared one stays on the content for the other units.
    if (!connection_)
        connection_ = std::make_unique<jet::Connection>();
    if (!connection_->isOpen())
        connection_->open(jet::connectionString(historyDatabase(), jet::Passwords::instance().index));
    const bool byCount = ui.Option99[0]->isChecked();
    jet::Recordset rs;
    rs.open(historylines::query(ui.Combo99->currentText(), byCount), *connection_);
    const QStringList names = rs.fieldNames();
    const int name = int(names.indexOf(QStringLiteral("name")));
    const int date = int(names.indexOf(QStringLiteral("datehow")));
    const int count = int(names.indexOf(QStringLiteral("readhow")));
    QStringList lines{historylines::header()};
    QStringList texts{QString()};
    lines.reserve(rs.recordCount() + 1);
    texts.reserve(rs.recordCount() + 1);
    for (; !rs.eof(); rs.moveNext()) {
        const QString text = rs.field(name);
        lines << historylines::line(text, rs.field(date), rs.field(count), !byCount);
        texts << text;
    }
    rs.close();
    QListWidget* list = ui.dataList6;
    // Columns that line up whatever the font makes of the padding.
    if (!dynamic_cast<HistoryColumns*>(list->itemDelegate()))
        list->setItemDelegate(new HistoryColumns(list));
    list->clear();
    list->addItems(lines);
    {
        // The whole search text of each row, for the double click (the line may cut it short). It
        // is not shown, so the view need not hear of it.
        const QSignalBlocker quiet(list->model());
        for (int i = 1; i < lines.size(); ++i)
            list->item(i)->setData(Qt::UserRole, texts[i]);
    }
}

void HistoryListing::connectControls() {
    Controls& ui = w_.ui;
    using widgets::guarded;
    QObject::connect(ui.Command9, &QPushButton::clicked, ui.frmmain, guarded([this] { open(); }));
    QObject::connect(ui.Combo99, &QComboBox::editTextChanged, ui.frmmain, guarded([this] { combo299free(); }));
    for (QRadioButton* o : ui.Option99)
        QObject::connect(o, &QRadioButton::clicked, ui.frmmain, guarded([this] { combo299free(); }));
}

} // namespace reader
