#pragma once
// A value or a one-line error message: how the game, the servers and the tools report runtime failures
// (bad file, missing asset, database that will not open). TRY passes an error on to the caller.

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "base/Verify.h"

namespace base {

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
        VERIFY(ok(), "Result::value() on an error");
        return std::get<0>(state_);
    }
    const T& value() const
    {
        VERIFY(ok(), "Result::value() on an error");
        return std::get<0>(state_);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

    const std::string& error() const
    {
        VERIFY(!ok(), "Result::error() on a value");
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
        VERIFY(error_, "Status::error() on success");
        return *error_;
    }

private:
    std::optional<std::string> error_;
};

}  // namespace base

namespace base::detail {
// What TRY leaves behind: the value of a Result, nothing for a Status.
template <class T>
T releaseValue(Result<T>&& result)
{
    return std::move(result.value());
}
inline void releaseValue(Status&&) {}
}  // namespace base::detail

// TRY(expression): evaluates a Result or Status; on an error returns that error from the enclosing function
// (whose return type is any Result or Status), otherwise yields the value (nothing for a Status).
//     std::string text = TRY(resources.text("Prevod"));
#define TRY(expression)                                            \
    ({                                                             \
        auto&& tryResult_ = (expression);                          \
        if (!tryResult_) return ::base::Error{tryResult_.error()}; \
        ::base::detail::releaseValue(std::move(tryResult_));       \
    })
