#pragma once
// The format-error kind of a crash report: text that is not in the expected
// encoding (an answer that is not Base64). The decoder's reason travels as
// its nested cause.

#include <stdexcept>

namespace lm {

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace lm
