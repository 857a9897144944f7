#pragma once
// A condition that ends the run with exit code 1. It is thrown after its
// message has been shown, so the run can unwind to its caller instead of
// ending the process from deep inside.
#include <stdexcept>
#include <string>
#include <string_view>

#include "textio/fieldfile.hpp"

namespace kova::engine {

class RunAborted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fault at a line of CAL_TNK.DAT as its message names it.
inline std::string FileLineText(int line, std::string_view reason) {
    return "条件ファイル(CAL_TNK.DAT)の" + FaultText(line, reason);
}

}  // namespace kova::engine
