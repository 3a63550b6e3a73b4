#pragma once

#include <QLoggingCategory>
#include <source_location>
#include <utility>

namespace reader {

// The reader's log ("dexview.reader"): failures that a handler catches and goes on from. Off unless
// QT_LOGGING_RULES turns it on ("dexview.*=true").
Q_DECLARE_LOGGING_CATEGORY(readerLog)

// Called inside a catch block: logs what was caught (a jet::Error with its statement, a
// platform::FileError with its number and path, any other exception with its text) and where.
void logCaught(std::source_location at = std::source_location::current()) noexcept;

// Runs one step of a handler whose steps each ignore their own failure; the failure is logged.
// Returns whether it ran through.
template <typename Step> bool tryStep(Step&& step, std::source_location at = std::source_location::current()) noexcept {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        logCaught(at);
        return false;
    }
}

// Wraps an event handler so that no failure of it reaches the event loop; the failure is logged.
template <typename Handler> auto guarded(Handler handler, std::source_location at = std::source_location::current()) {
    return [handler, at]() noexcept {
        try {
            handler();
        } catch (...) {
            logCaught(at);
        }
    };
}

} // namespace reader
