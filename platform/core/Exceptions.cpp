#include "platform/core/Exceptions.h"

#include <cstdio>
#include <vector>

Exception::Exception(std::string message) : message_(std::move(message)) {}

Exception::Exception(std::string message, std::shared_ptr<const Exception> inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

Exception::~Exception() = default;

const Exception* Exception::GetBaseException() const {
    const Exception* e = this;
    while (e->inner_) {
        e = e->inner_.get();
    }
    return e;
}

std::string FormatMessage(const char* format, const std::string& argument) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += argument;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string FormatMessage(const char* format, long long argument) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && (p[1] == 'd' || p[1] == 'i')) {
            out += std::to_string(argument);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
