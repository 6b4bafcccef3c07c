#pragma once
// A value or a one-line error message: how the engine reports runtime failures (bad file, missing asset).

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// The error half of a Result: a message meant for one line of output, naming what failed.
struct Error {
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value()
    {
        assert(ok() && "Result::value() on an error");
        return std::get<0>(state_);
    }
    const T& value() const
    {
        assert(ok() && "Result::value() on an error");
        return std::get<0>(state_);
    }
    T* operator->() { return &value(); }
    T& operator*() { return value(); }

    const std::string& error() const
    {
        assert(!ok() && "Result::error() on a value");
        return std::get<1>(state_).message;
    }

private:
    std::variant<T, Error> state_;
};

// Success or an error message, for operations without a value.
class Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error.message)) {}

    static Status success() { return {}; }
    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const
    {
        assert(error_ && "Status::error() on success");
        return *error_;
    }

private:
    std::optional<std::string> error_;
};

}  // namespace platform
