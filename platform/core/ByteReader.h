#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

using Bytes = std::span<const std::uint8_t>;

// A cursor over untrusted bytes. Every read is bounds-checked: a read past the end sets the
// failed flag, returns zero or an empty span and never touches memory outside the span. Callers
// read a whole structure, then test ok() once and raise their own error.
class ByteReader {
public:
    explicit ByteReader(Bytes bytes) : bytes_(bytes) {}

    bool ok() const { return !failed_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    std::uint8_t u8() {
        if (!need(1))
            return 0;
        return bytes_[pos_++];
    }
    std::uint16_t u16le() {
        if (!need(2))
            return 0;
        const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::uint32_t u32le() {
        if (!need(4))
            return 0;
        const std::uint32_t v =
            std::uint32_t{bytes_[pos_]} | (std::uint32_t{bytes_[pos_ + 1]} << 8) |
            (std::uint32_t{bytes_[pos_ + 2]} << 16) | (std::uint32_t{bytes_[pos_ + 3]} << 24);
        pos_ += 4;
        return v;
    }
    std::int32_t i32le() { return static_cast<std::int32_t>(u32le()); }

    // The next n bytes, or an empty span (and the failed flag) when fewer remain.
    Bytes take(std::size_t n) {
        if (!need(n))
            return {};
        Bytes out = bytes_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    std::string_view text(std::size_t n) {
        const Bytes b = take(n);
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }

private:
    bool need(std::size_t n) {
        if (failed_ || n > bytes_.size() - pos_) {
            failed_ = true;
            return false;
        }
        return true;
    }

    Bytes bytes_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace platform
