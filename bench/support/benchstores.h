#pragma once

#include <QString>
#include <functional>

// The content stores the reader's benchmarks run on, made once in the bench data folder and kept
// between runs.
namespace benchstores {

QString dataFolder();

// The store in dataFolder()/name; make writes it there the first time.
QString store(const QString& name, const std::function<void(const QString&)>& make);

// The demo content compiled into a folder of its own (a bench that writes into its store names one).
QString demoStore(const QString& name = QStringLiteral("demo"));

// 100,000 records spread over the centres, without documents.
QString spreadStore();

} // namespace benchstores
