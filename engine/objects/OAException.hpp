#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The exception of the object pools.
class OAException : public std::exception {
public:
    enum Code : int32_t {
        NoSystemMemory = 0,  // a page could not be allocated
        NoMorePages = 1,     // the pool has reached its page limit
    };

    OAException(Code code, std::string message) : code(code), message(std::move(message)) {}

    Code GetCode() const { return code; }
    const char* what() const noexcept override { return message.c_str(); }

private:
    Code code;
    std::string message;
};
