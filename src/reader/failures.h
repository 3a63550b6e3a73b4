#pragma once

#include <QLoggingCategory>
#include <utility>

namespace reader {

// The reader's log ("dexview.reader"): failures that a handler catches and goes on from. Off unless
// QT_LOGGING_RULES turns it on ("dexview.*=true").
Q_DECLARE_LOGGING_CATEGORY(readerLog)

// Where a failure was caught. Filled by the compiler's builtins as default arguments: the sanitizer
// build's clang 14 has no std::source_location over this standard library.
struct CatchSite {
    const char* file;
    int line;
};

// Called inside a catch block: logs what was caught (a jet::Error with its statement, a
// platform::FileError with its number and path, any other exception with its text) and where.
void logCaught(const char* file = __builtin_FILE(), int line = __builtin_LINE()) noexcept;

// Runs one step of a handler whose steps each ignore their own failure; the failure is logged.
// Returns whether it ran through.
template <typename Step>
bool tryStep(Step&& step, const char* file = __builtin_FILE(), int line = __builtin_LINE()) noexcept {
    const CatchSite at{file, line};
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        logCaught(at.file, at.line);
        return false;
    }
}

// Wraps an event handler so that no failure of it reaches the event loop; the failure is logged.
template <typename Handler>
auto guarded(Handler handler, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    const CatchSite at{file, line};
    return [handler, at]() noexcept {
        try {
            handler();
        } catch (...) {
            logCaught(at.file, at.line);
        }
    };
}

} // namespace reader
