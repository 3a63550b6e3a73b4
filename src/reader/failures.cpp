#include "failures.h"

#include "jet/error.h"
#include "jet/sqltext.h"
#include "platform/fileerror.h"

#include <exception>

namespace reader {

Q_LOGGING_CATEGORY(readerLog, "dexview.reader", QtWarningMsg)

namespace {

QString caughtText() {
    try {
        throw;
    } catch (const jet::Error& e) {
        // Statements come redacted; a message may quote a connection string all the same.
        QString text = jet::redact(e.message());
        if (!e.statement().isEmpty())
            text += QStringLiteral(" in: ") + jet::redact(e.statement());
        return text;
    } catch (const platform::FileError& e) {
        // Its text names the error number and the path already.
        return QStringLiteral("file ") + QString::fromLocal8Bit(e.what());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

} // namespace

void logCaught(const char* file, int line) noexcept {
    try {
        if (!readerLog().isInfoEnabled() || !std::current_exception())
            return;
        const QString name = QString::fromUtf8(file).section(QLatin1Char('/'), -1);
        qCInfo(readerLog).noquote() << QStringLiteral("ignored at %1:%2:").arg(name).arg(line) << caughtText();
    } catch (...) {
    }
}

} // namespace reader
