#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/core/assert.hpp"

namespace engine {

/// The reason an operation failed in an expected way (bad data, nothing to match), for the
/// caller to log with its own context.
struct Failure {
    /// What went wrong, in words for the log.
    std::string reason;
};

/// The value of an operation that can fail in an expected way, or the Failure saying why (the
/// shape of C++23 std::expected, with a text reason). Reading the value of a failure, or the
/// reason of a value, is a programming error (SIRENLINE_ASSERT).
template <class T>
class [[nodiscard]] Expected {
public:
    /// A success holding `value`.
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT(google-explicit-constructor): returned as it stands.
    /// A failure.
    Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT(google-explicit-constructor)

    /// True for a success.
    [[nodiscard]] bool has_value() const noexcept { return state_.index() == 0; }
    /// True for a success.
    explicit operator bool() const noexcept { return has_value(); }

    /// The value of a success.
    [[nodiscard]] const T& value() const& {
        SIRENLINE_ASSERT(has_value(), "the value of a failed result was read");
        return std::get<0>(state_);
    }
    /// The value of a success.
    [[nodiscard]] T& value() & {
        SIRENLINE_ASSERT(has_value(), "the value of a failed result was read");
        return std::get<0>(state_);
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    /// The value of a success, else `fallback`.
    [[nodiscard]] T value_or(T fallback) const& { return has_value() ? std::get<0>(state_) : std::move(fallback); }

    /// Why a failure failed.
    [[nodiscard]] const std::string& error() const {
        SIRENLINE_ASSERT(!has_value(), "the reason of a successful result was read");
        return std::get<1>(state_).reason;
    }

private:
    std::variant<T, Failure> state_;
};

/// The outcome of an operation with no value: success, or the Failure saying why not.
template <>
class [[nodiscard]] Expected<void> {
public:
    /// A success.
    Expected() = default;
    /// A failure.
    Expected(Failure failure) : failure_(std::move(failure)), failed_(true) {}  // NOLINT(google-explicit-constructor)

    /// True for a success.
    [[nodiscard]] bool has_value() const noexcept { return !failed_; }
    /// True for a success.
    explicit operator bool() const noexcept { return has_value(); }

    /// Why a failure failed.
    [[nodiscard]] const std::string& error() const {
        SIRENLINE_ASSERT(failed_, "the reason of a successful result was read");
        return failure_.reason;
    }

private:
    Failure failure_;
    bool failed_ = false;
};

}  // namespace engine
