/*
 * Passes the arguments after the program name to jetsql::run, flushes both streams, and returns
 * run's status.
 */
#include "jetsql/jetsql.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = jetsql::run(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return status;
}
