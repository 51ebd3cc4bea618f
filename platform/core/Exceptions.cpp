#include "platform/core/Exceptions.h"

Exception::Exception(std::string message) : message_(std::move(message)) {}

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {
    // Rethrowing hands back the very object the pointer keeps, not a copy, so its address stays
    // valid for as long as this failure (or a copy of it) lives.
    if (inner_) {
        try {
            std::rethrow_exception(inner_);
        } catch (const Exception& e) {
            innerObject_ = &e;
        } catch (...) {
        }
    }
}

Exception::~Exception() = default;

const Exception* Exception::GetBaseException() const {
    const Exception* e = this;
    while (e->innerObject_) {
        e = e->innerObject_;
    }
    return e;
}

std::string FormatText(const char* format, const std::string& argument) {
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

std::string FormatText(const char* format, long long argument) {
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
