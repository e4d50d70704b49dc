// The one error type of the program: a text in the system's own words, shown
// to the user by the error box at the window procedure's boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace grabnook {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error box text: the message with a full stop appended when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace grabnook
