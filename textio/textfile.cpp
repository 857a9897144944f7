/*
 * Reads whole files into memory under a size cap, decodes code page 932 files to UTF-8 and splits
 * them into lines, and writes files so that the target is replaced in one step or left as it was.
 * ReadWholeFile does the reading for ReadCp932File, which ReadCp932Lines feeds to SplitLines.
 * WriteCp932FileAtomic encodes first and then hands the bytes to WriteBytesAtomic.
 * WriteFaultDetail turns the errno that a WriteError carries into a message for the user.
 */
#include "textio/textfile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kova {

// Appends to out rather than replacing it, so bytes read before a later fault stay there. For Open
// and Read, errno still holds the cause on return. *size gets the size fstat reported, or the
// running total once a growing file passes maxBytes.
ReadFault ReadWholeFile(const std::filesystem::path& path, std::string& out, std::uintmax_t maxBytes,
                        std::uintmax_t* size) {
    // Non-blocking, so that a FIFO without a writer cannot hold the program
    // in open(); its type is then told by the open file itself, with no
    // window for a swap between a check and the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ReadFault::Open;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may overwrite errno, so the cause is saved and restored around it.
        const int err = errno;
        ::close(fd);
        errno = err;
        return ReadFault::Open;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadFault::NotRegular;
    }
    const auto bytes = static_cast<std::uintmax_t>(st.st_size);
    if (size) *size = bytes;
    if (bytes > maxBytes) {
        ::close(fd);
        return ReadFault::TooLarge;
    }
    // Only a hint: the file may shrink or grow after fstat, and the read loop goes by what read
    // returns.
    out.reserve(out.size() + static_cast<std::size_t>(bytes));
    char buf[65536];
    std::uintmax_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            errno = err;  // the caller tells why
            return ReadFault::Read;
        }
        if (n == 0) break;
        total += static_cast<std::uintmax_t>(n);
        // A file that grows while it is read is held to the same cap.
        if (total > maxBytes) {
            ::close(fd);
            if (size) *size = total;
            return ReadFault::TooLarge;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadFault::None;
}

std::string ReadCp932File(const std::filesystem::path& path) {
    std::string bytes;
    const ReadFault fault = ReadWholeFile(path, bytes);
    // errno here is the value ReadWholeFile restored after closing the file.
    if (fault == ReadFault::Open) throw TextError("cannot open " + path.string() + ": " + std::strerror(errno));
    if (fault == ReadFault::NotRegular) throw TextError(path.string() + " is not a regular file");
    // TooLarge and Read both end here, with the same message.
    if (fault != ReadFault::None) throw TextError("cannot read " + path.string());
    try {
        return Cp932ToUtf8(bytes);
    } catch (const TextError& e) {
        throw TextError(path.string() + ": " + e.what());
    }
}

// Splits at each LF and drops one CR just before it. A final line end adds no empty line, and
// empty text gives no lines. For example, "a\r\n\r\nb\n" gives "a", "", "b".
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text.substr(start, stop - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::vector<std::string> ReadCp932Lines(const std::filesystem::path& path) {
    return SplitLines(ReadCp932File(path));
}

// Writes to path plus ".tmp~" beside the target, syncs it, then renames it over the target. On any
// failure the temp file is removed and path keeps its old contents.
void WriteBytesAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path tmp = path;
    tmp += ".tmp~";
    auto fail = [&](const char* what, int err, bool made) {
        if (made) ::unlink(tmp.c_str());
        throw WriteError(std::string(what) + " " + path.string() + ": " + std::strerror(err), path, err);
    };
    // O_TRUNC clears a temp file left behind by an earlier run.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot create", errno, false);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail("cannot write", err, true);
        }
        // A short write moves done forward, and the loop writes the rest.
        done += static_cast<std::size_t>(w);
    }
    // A full disk may show only here (delayed allocation, network folders).
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        fail("cannot write", err, true);
    }
    if (::close(fd) != 0) fail("cannot write", errno, true);
    // The temp file sits in the same directory as path, so the rename stays on one filesystem.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace", errno, true);
}

// Gives text only for a WriteError whose errno is one of the listed causes, and empty text for
// anything else. as, when given, names the file shown in place of the one written.
std::string WriteFaultDetail(const std::exception& e, const std::filesystem::path* as) {
    const auto* w = dynamic_cast<const WriteError*>(&e);
    if (!w) return {};
    const char* cause = nullptr;
    switch (w->Errno()) {
    case ENOSPC:
    case EDQUOT:
        cause = "ディスクの空き容量が足りません（ディスクがいっぱいです）。";
        break;
    case EROFS:
        cause = "読み取り専用のディスクです。";
        break;
    case EACCES:
    case EPERM:
        cause = "書き込みの権限がありません。";
        break;
    default:
        return {};
    }
    return "\r" + (as ? *as : w->File()).string() + ": " + cause;
}

void WriteCp932FileAtomic(const std::filesystem::path& path, std::string_view utf8) {
    std::string bytes;
    try {
        // The encoding is done before anything touches the disk, so a text that cannot be encoded
        // leaves no temp file.
        bytes = Utf8ToCp932(utf8);
    } catch (const TextError& e) {
        throw TextError(path.string() + ": " + e.what());
    }
    WriteBytesAtomic(path, bytes);
}

}  // namespace kova
