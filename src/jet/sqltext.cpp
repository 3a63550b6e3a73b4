#include "sqltext.h"

#include <QRegularExpression>

namespace jet {

QString quote(const QString& text, QChar delimiter) {
    QString doubled(delimiter);
    doubled += delimiter;
    QString result = text;
    result.replace(delimiter, doubled);
    return result;
}

QString connectionString(const QString& path, const QString& password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source= ") + path +
           QStringLiteral(";Persist Security Info=false;Jet OLEDB:Database Password=") + password;
}

QString externalTable(const QString& path, const QString& password, const QString& table) {
    return QStringLiteral("[;database=") + path + QStringLiteral(";pwd=") + password + QStringLiteral("].") + table;
}

QString redact(const QString& text) {
    static const QRegularExpression pwd(QStringLiteral("(;\\s*pwd\\s*=)[^;\\]]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression database(QStringLiteral("(Database Password\\s*=)[^;]*"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(pwd, QStringLiteral("\\1"));
    result.replace(database, QStringLiteral("\\1"));
    return result;
}

} // namespace jet
