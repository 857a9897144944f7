#include "platform/instance_lock.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kova {

InstanceLock::InstanceLock(fs::path lockFile) : file_(std::move(lockFile)) {}

InstanceLock::~InstanceLock() { Release(); }

LockResult InstanceLock::Refuse(const fs::path& what, const std::string& cause) {
    why_ = what == file_ ? cause : what.string() + ": " + cause;
    return LockResult::Refused;
}

namespace {

// Makes the missing folders above the lock file, each for its owner only.
void MakeFolders(const fs::path& dir) {
    std::vector<fs::path> missing;
    struct stat st {};
    for (fs::path p = dir; !p.empty() && ::stat(p.c_str(), &st) != 0 && errno == ENOENT; p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) ::mkdir(it->c_str(), 0700);
}

}  // namespace

LockResult InstanceLock::Acquire() {
    if (fd_ >= 0) return LockResult::Acquired;
    why_.clear();
    const fs::path dir = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    MakeFolders(dir);
    struct stat ds {};
    if (::stat(dir.c_str(), &ds) != 0) {
        why_ = dir.string() + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    if (!S_ISDIR(ds.st_mode)) {
        why_ = dir.string() + ": フォルダーではありません。";
        return LockResult::Unavailable;
    }
    // Whoever else may write into the folder could put a link to any file of
    // this user where the lock goes, or take the lock away.
    if (ds.st_uid != ::geteuid()) return Refuse(dir, "他のユーザーのフォルダーです。");
    if ((ds.st_mode & S_IWOTH) != 0) return Refuse(dir, "他のユーザーも書き込めるフォルダーです。");

    // A file made here is ours; one found here is only opened for reading
    // (flock needs no more), never through a link, and only when it is a
    // regular file of this user.
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ELOOP) return Refuse(file_, "シンボリックリンクです。");
        if (fd >= 0) {
            struct stat fst {};
            const bool ok = ::fstat(fd, &fst) == 0;
            const char* cause = !ok                         ? "状態を調べられません。"
                                : !S_ISREG(fst.st_mode)      ? "通常のファイルではありません。"
                                : fst.st_uid != ::geteuid() ? "他のユーザーのファイルです。"
                                                           : nullptr;
            if (cause) {
                ::close(fd);
                return Refuse(file_, cause);
            }
        }
    }
    if (fd < 0) {
        why_ = file_.string() + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    // flock belongs to the open file description: a second open of the same
    // file, even in this process, is refused, and the lock dies with the
    // process. The file itself is never removed, so nobody can lock a file
    // that another process has just unlinked.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return LockResult::HeldElsewhere;
        why_ = file_.string() + ": " + std::strerror(err);
        return LockResult::Unavailable;
    }
    fd_ = fd;
    return LockResult::Acquired;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

fs::path InstanceLock::FileIn(const fs::path& programDir, const std::string& program) {
    return programDir / (program + ".lock");
}

std::string LockRefusalText(const InstanceLock& lock, LockResult result) {
    if (result == LockResult::HeldElsewhere) return "このアプリケーションは既に起動しています。";
    if (result != LockResult::Refused) return {};
    return "二重起動を防ぐﾌｧｲﾙ(" + lock.File().string() + ")を使用出来ません。\r" + lock.Why() +
           "\r他のユーザーが置いた可能性があります。確認してから起動してください。";
}

}  // namespace kova
