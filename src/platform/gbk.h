#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of the original system: settings files and documents are GBK, decoded as
// GB18030 (its superset) so that no character is lost.
namespace platform::gbk {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

} // namespace platform::gbk
