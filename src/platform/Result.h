#pragma once
// A value or an error text: what every boundary with the outside (files, sockets, decoders) returns.
// The caller decides whether the error becomes a message box, a memo line or a monitor line.

#include <optional>
#include <string>
#include <utility>

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string error) { return Result(std::move(error), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    T valueOr(T fallback) const { return ok() ? *value_ : std::move(fallback); }
    const std::string& error() const { return error_; }

private:
    Result(std::string error, int) : error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

// A success without a value.
struct Done {};
using Status = Result<Done>;
inline Status success() { return Done{}; }
