// The framework's exception classes.
#pragma once
#include <exception>
#include <string>
#include "rtl/ustring.h"

// Holds the message in both encodings: the UTF-8 copy is made at construction, so what() has
// nothing to convert and its pointer stays valid as long as the exception object.
class Exception : public std::exception {
public:
    explicit Exception(const String& message) : FMessage(message), FUtf8(message.ToUtf8()) {}
    const String& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    String FMessage;
    std::string FUtf8;
};

// TFormReader::Guard lets this type through unchanged and turns other exceptions into it.
class EReadError : public Exception {
public:
    using Exception::Exception;
};
class EWriteError : public Exception {
public:
    using Exception::Exception;
};
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};
class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};
