#pragma once
// One running instance per program and program folder: an advisory lock on
// a lock file inside the folder the instances would share (its snapshots,
// CAL_TNK.DAT and result files), whatever runtime folder each session has.
// The kernel drops the lock when its holder ends, however it ends, so a
// lock file left behind by a crash never blocks the next start.
#include <filesystem>
#include <string>

namespace kova {

enum class LockResult {
    Acquired,      // this is the one running instance
    HeldElsewhere, // another instance holds the lock
    Refused,       // the lock's place holds what is not ours: nothing touched, Why() tells
    Unavailable,   // the lock file cannot be made: nobody can tell
};

class InstanceLock {
public:
    explicit InstanceLock(std::filesystem::path lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without following a link and without truncating or
    // writing a file this process did not create. A missing folder is made
    // with mode 0700; a folder of another user or one others may write to,
    // a link, a file of another user or no regular file is Refused.
    LockResult Acquire();
    bool Held() const { return fd_ >= 0; }
    void Release();
    const std::filesystem::path& File() const { return file_; }
    // Why the last Acquire was Refused or Unavailable, in the user's words:
    // the cause, after the folder when the folder is what is wrong.
    const std::string& Why() const { return why_; }

    // <programDir>/<program>.lock
    static std::filesystem::path FileIn(const std::filesystem::path& programDir, const std::string& program);

private:
    LockResult Refuse(const std::filesystem::path& what, const std::string& cause);

    std::filesystem::path file_;
    std::string why_;
    int fd_ = -1;
};

// The message of a start refused by its lock: "already running" when held
// elsewhere, the lock file and Why() when Refused; empty when the program
// may run.
std::string LockRefusalText(const InstanceLock& lock, LockResult result);

}  // namespace kova
