// A child for the installer tests: a program that holds the reader's single-instance lock, as a
// running reader does, from wherever it was started. "ready" goes to stdout once the lock is held;
// it then waits until it is killed.
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::SingleInstance instance(QStringLiteral("dexview"));
    if (!instance.acquire())
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
