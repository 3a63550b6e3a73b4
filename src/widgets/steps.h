#pragma once

#include <exception>
#include <utility>

namespace widgets {

// Runs one step of a handler whose steps each ignore their own failure. Returns whether it ran through.
template <typename Step> bool tryStep(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        return false;
    }
}

// Wraps an event handler so that no failure of it reaches the event loop.
template <typename Handler> auto guarded(Handler handler) {
    return [handler]() noexcept {
        try {
            handler();
        } catch (...) {
        }
    };
}

} // namespace widgets
