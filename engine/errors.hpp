#pragma once
// A condition that ends the run with exit code 1. It is thrown after its
// message has been shown, so the run can unwind to its caller instead of
// ending the process from deep inside.
#include <cerrno>
#include <stdexcept>
#include <string>

namespace kova::engine {

class RunAborted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the message of a file that could not be written adds when the
// system's error err says the disk is full.
inline std::string disk_full_text(int err) {
    return err == ENOSPC || err == EDQUOT ? "ディスクの空き容量が不足しています。" : "";
}

}  // namespace kova::engine
