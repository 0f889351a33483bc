#pragma once
// The format-error kind of a crash report: text that is not in the expected
// encoding (an answer that is not Base64). Made inside a catch block, it
// carries the exception being handled as its nested cause.

#include <exception>
#include <stdexcept>

namespace lm {

class FormatException : public std::runtime_error, public std::nested_exception {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lm
