/*
 * Loads a record's document without showing it and reports completion on a later turn of the event
 * loop. A generation counter, raised by each navigate() and stop(), drops completions that a newer
 * call has replaced.
 */
#include "readingbrowser.h"

#include "../failures.h"
#include <QTimer>

namespace reader {

bool ReadingBrowser::navigate(const QString& path) {
    const int generation = ++generation_;
    path_ = path;
    bool loaded = false;
    const QString lower = path.toLower();
    try {
        if (lower.endsWith(".htm") || lower.endsWith(".html")) {
            document_ = html::Document::load(path);
            loaded = true;
        } else {
            document_ = html::Document();
        }
    } catch (...) {
        logCaught();
        document_ = html::Document();
    }
    // Posted whether or not the load succeeded, so a caller waiting on documentComplete goes on
    // even after a failure.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == generation_)
            emit documentComplete(path_);
    });
    return loaded;
}

void ReadingBrowser::stop() {
    ++generation_;
    document_ = html::Document();
    path_.clear();
}

} // namespace reader
