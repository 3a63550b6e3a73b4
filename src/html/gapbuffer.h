#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace html {

// A sequence with a movable hole: edits near the previous edit cost only the distance between
// them, so a pass of edits from the front to the back of a document stays linear.
template <typename T> class GapBuffer {
public:
    std::ptrdiff_t size() const { return std::ptrdiff_t(data_.size()) - (gapEnd_ - gapStart_); }
    std::ptrdiff_t gap() const { return gapStart_; }

    const T& operator[](std::ptrdiff_t i) const { return i < gapStart_ ? data_[i] : data_[i + gapEnd_ - gapStart_]; }
    T& operator[](std::ptrdiff_t i) { return i < gapStart_ ? data_[i] : data_[i + gapEnd_ - gapStart_]; }

    void assign(std::vector<T> items) {
        data_ = std::move(items);
        gapStart_ = gapEnd_ = std::ptrdiff_t(data_.size());
    }

    void moveGap(std::ptrdiff_t pos) {
        if (pos < gapStart_) {
            std::move_backward(data_.begin() + pos, data_.begin() + gapStart_, data_.begin() + gapEnd_);
            gapEnd_ -= gapStart_ - pos;
            gapStart_ = pos;
        } else if (pos > gapStart_) {
            const std::ptrdiff_t n = pos - gapStart_;
            std::move(data_.begin() + gapEnd_, data_.begin() + gapEnd_ + n, data_.begin() + gapStart_);
            gapStart_ += n;
            gapEnd_ += n;
        }
    }

    // The elements from the gap to the end lie contiguously here.
    const T* tail() const { return data_.data() + gapEnd_; }

    // Replaces count elements at pos with n items; the gap ends up right after them.
    void replace(std::ptrdiff_t pos, std::ptrdiff_t count, const T* items, std::ptrdiff_t n) {
        moveGap(pos);
        gapEnd_ += count;
        reserveGap(n);
        std::copy(items, items + n, data_.begin() + gapStart_);
        gapStart_ += n;
    }

private:
    void reserveGap(std::ptrdiff_t n) {
        if (gapEnd_ - gapStart_ >= n)
            return;
        const std::ptrdiff_t tailSize = std::ptrdiff_t(data_.size()) - gapEnd_;
        const std::ptrdiff_t capacity = std::max<std::ptrdiff_t>(size() * 2, size() + n + 256);
        std::vector<T> grown(size_t(capacity) + size_t(n));
        std::copy(data_.begin(), data_.begin() + gapStart_, grown.begin());
        std::copy(data_.begin() + gapEnd_, data_.end(), grown.end() - tailSize);
        gapEnd_ = std::ptrdiff_t(grown.size()) - tailSize;
        data_ = std::move(grown);
    }

    std::vector<T> data_;
    std::ptrdiff_t gapStart_ = 0;
    std::ptrdiff_t gapEnd_ = 0;
};

} // namespace html
