#pragma once

#include <exception>
#include <string>

// The failure classes of the class library. Every failure the library raises is an Exception or
// one of its descendants; the application object reports them in its error box. Messages are UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    // An outer failure that wraps the failure that caused it, which keeps its own class.
    Exception(std::string message, std::exception_ptr inner);
    ~Exception() override;

    const std::string& Message() const { return message_; }

    // The failure that caused this one, or null (also when the cause is not an Exception).
    const Exception* InnerException() const { return innerObject_; }
    // The innermost failure of the chain of inner failures; this one when it has none.
    const Exception* GetBaseException() const;

    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
    std::exception_ptr inner_;
    // Points into the object `inner_` keeps alive.
    const Exception* innerObject_ = nullptr;
};

// The silent abort: dropped without a box when it escapes an event handler.
class EAbort : public Exception {
public:
    using Exception::Exception;
    EAbort() : Exception("Operation aborted") {}
};

// A named resource is not carried by the program.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// A picture whose bytes cannot be read.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// libjpeg rejected the compressed data; the message carries libjpeg's message number.
class EJPEG : public Exception {
public:
    using Exception::Exception;
};

// A stored layout that cannot be read: truncated, damaged, or naming what does not exist.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A stored layout names a class that is not registered.
class EClassNotFound : public EReadError {
public:
    using EReadError::EReadError;
};

// An invalid value handed to a property setter.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

// Formats a message the way the library's message templates are filled ("%s", "%d").
std::string FormatText(const char* format, const std::string& argument);
std::string FormatText(const char* format, long long argument);
