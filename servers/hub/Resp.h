// The Redis wire protocol (RESP2), without sockets: commands encoded as arrays of bulk strings, replies
// parsed incrementally from a byte stream.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarion::hubserver {

struct RespValue {
    enum class Type { Simple,
        Error,
        Integer,
        Bulk,
        Nil,
        Array };
    Type type = Type::Nil;
    std::string text;  // Simple, Error, Bulk
    long long integer = 0;
    std::vector<RespValue> items;  // Array

    bool isError() const { return type == Type::Error; }
};

// Appends one command to `out`.
void appendCommand(std::string& out, const std::vector<std::string_view>& args);

// Parses one reply from the start of `data`. Returns the reply and sets `consumed`, or nothing when the
// reply is not complete yet. Malformed input sets `malformed` (the connection must then be dropped).
// Nesting and sizes are bounded (arrays of at most `maxItems`, bulk strings of at most 512 MiB).
std::optional<RespValue> parseReply(std::string_view data, std::size_t& consumed, bool& malformed);

}  // namespace tessarion::hubserver
