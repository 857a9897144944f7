/*
 * Tests for InstanceLock: one lock file admits a single holder at a time and admits the next after
 * release or once the holder's object or process ends. A file with leftover content, or one whose
 * holder was killed, does not block a new holder. FileIn builds the path from the folder passed
 * in. Tests that need a second process fork, and the child reports its result back through a pipe.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance_lock.hpp"
#include "tests/support/tempdir.hpp"

using namespace kova;

namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    auto file = dir / "run" / "KOVACALC.lock";  // the folder is made on demand
    // These two outlive the inner block; other uses a different lock name, so it never competes
    // with first.
    InstanceLock second(file), other(dir / "run" / "TOLMPRED.lock");
    {
        InstanceLock first(file);
        ASSERT_EQ(first.Acquire(), LockResult::Acquired);
        EXPECT_EQ(second.Acquire(), LockResult::HeldElsewhere);
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(other.Acquire(), LockResult::Acquired);  // another program
        first.Release();
        EXPECT_EQ(second.Acquire(), LockResult::Acquired);
        second.Release();
        // first holds the lock again when the block ends, so only its destructor can have freed it
        // for the check below.
        ASSERT_EQ(first.Acquire(), LockResult::Acquired);
    }
    EXPECT_EQ(second.Acquire(), LockResult::Acquired);  // the lock ends with its owner
}

TEST(InstanceLock, StaleLocksDoNotBlock) {
    test::TempDir dir;
    auto file = dir / "KOVACALC.lock";
    // The file's content alone does not make the lock held.
    test::WriteBytes(file, "999999\n");  // left behind by a process that is gone
    {
        InstanceLock lock(file);
        EXPECT_EQ(lock.Acquire(), LockResult::Acquired);
    }
    // A holder killed without clean-up.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child takes the lock, reports 'y' or 'n' through the pipe, then pauses while holding it
    // until it is killed.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock held(file);
        char c = held.Acquire() == LockResult::Acquired ? 'y' : 'n';
        [[maybe_unused]] ssize_t w = ::write(ready[1], &c, 1);
        if (c == 'y') ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child has reported, so mine only tries once the child has finished its
    // attempt.
    [[maybe_unused]] ssize_t r = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    InstanceLock mine(file);
    // The result is kept and checked only after the child is killed and reaped, so a failing
    // ASSERT cannot return early and leave the child paused.
    const LockResult whileHeld = mine.Acquire();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(whileHeld, LockResult::HeldElsewhere);
    EXPECT_EQ(mine.Acquire(), LockResult::Acquired);
}

TEST(InstanceLock, FilePlaceAndAFileThatCannotBeMade) {
    test::TempDir dir;
    test::WriteBytes(dir / "plain", "x");
    // A regular file stands where the folder should be, so the lock file cannot be created.
    InstanceLock lock(dir / "plain" / "KOVACALC.lock");
    EXPECT_EQ(lock.Acquire(), LockResult::Unavailable);
    EXPECT_FALSE(lock.Held());

    // The lock lies in the program folder, whatever the runtime folder is.
    EXPECT_EQ(InstanceLock::FileIn("/home/u/.local/share/kovadex", "TOLMPRED"),
              std::filesystem::path("/home/u/.local/share/kovadex/TOLMPRED.lock"));
}

// Two sessions of one user with different runtime folders on one program
// folder: the second is refused while the first runs.
TEST(InstanceLock, TwoSessionsOnOneProgramFolderWhateverTheirRuntimeFolders) {
    test::TempDir dir;
    int told[2], release[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(release), 0);
    auto session = [&](const char* runtime, bool hold) {
        const pid_t child = ::fork();
        if (child != 0) return child;
        ::setenv("XDG_RUNTIME_DIR", (dir / runtime).c_str(), 1);
        InstanceLock lock(InstanceLock::FileIn(dir.path(), "KOVACALC"));
        // The LockResult travels as one digit character made from its underlying value.
        char c = static_cast<char>('0' + static_cast<int>(lock.Acquire()));
        [[maybe_unused]] ssize_t io = ::write(told[1], &c, 1);
        // The holding session keeps its lock until the parent writes to the release pipe.
        if (hold) io = ::read(release[0], &c, 1);
        ::_exit(0);
    };
    char first = 0, second = 0;
    const pid_t a = session("run-a", true);
    // Waiting for the first report means session a holds the lock before b starts.
    ASSERT_EQ(::read(told[0], &first, 1), 1);
    const pid_t b = session("run-b", false);
    ASSERT_EQ(::read(told[0], &second, 1), 1);
    [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
    ::waitpid(a, nullptr, 0);
    ::waitpid(b, nullptr, 0);
    for (int fd : {told[0], told[1], release[0], release[1]}) ::close(fd);
    EXPECT_EQ(first, '0' + static_cast<int>(LockResult::Acquired));
    EXPECT_EQ(second, '0' + static_cast<int>(LockResult::HeldElsewhere));
}

}  // namespace
