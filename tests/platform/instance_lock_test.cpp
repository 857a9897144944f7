#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>

#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/instance_lock.hpp"
#include "tests/support/tempdir.hpp"

using namespace kova;

namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    auto file = dir / "run" / "KOVACALC.lock";  // the folder is made on demand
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
        ASSERT_EQ(first.Acquire(), LockResult::Acquired);
    }
    EXPECT_EQ(second.Acquire(), LockResult::Acquired);  // the lock ends with its owner
}

TEST(InstanceLock, StaleLocksDoNotBlock) {
    test::TempDir dir;
    auto file = dir / "KOVACALC.lock";
    test::WriteBytes(file, "999999\n");  // left behind by a process that is gone
    {
        InstanceLock lock(file);
        EXPECT_EQ(lock.Acquire(), LockResult::Acquired);
    }
    // A holder killed without clean-up.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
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
    [[maybe_unused]] ssize_t r = ::read(ready[0], &c, 1);
    ::close(ready[0]);
    InstanceLock mine(file);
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
    InstanceLock lock(dir / "plain" / "KOVACALC.lock");
    EXPECT_EQ(lock.Acquire(), LockResult::Unavailable);
    EXPECT_FALSE(lock.Held());

    // The lock lies in the program folder, whatever the runtime folder is.
    EXPECT_EQ(InstanceLock::FileIn("/home/u/.local/share/kovadex", "TOLMPRED"),
              std::filesystem::path("/home/u/.local/share/kovadex/TOLMPRED.lock"));
}

// What another user (or a slip) can leave where the lock goes: each is
// refused at once, named with its cause, and no file changes.
TEST(InstanceLock, WhatIsNotOursInTheLocksPlaceIsRefusedAndChangesNothing) {
    const bool root = ::geteuid() == 0;  // only root can hand a file to another user here
    const uid_t other = 65534;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& prog, const std::filesystem::path& victim)> plant;
        const char* named;  // "file" or "folder"
        const char* cause;
        bool needsRoot;
    } cases[] = {
        {"link to the user's file", [](auto& p, auto& v) { std::filesystem::create_symlink(v, p / "KOVACALC.lock"); },
         "file", "シンボリックリンク", false},
        {"dangling link", [](auto& p, auto&) { std::filesystem::create_symlink(p / "made", p / "KOVACALC.lock"); },
         "file", "シンボリックリンク", false},
        {"folder", [](auto& p, auto&) { std::filesystem::create_directory(p / "KOVACALC.lock"); }, "file",
         "通常のファイルではありません", false},
        {"fifo", [](auto& p, auto&) { ::mkfifo((p / "KOVACALC.lock").c_str(), 0600); }, "file",
         "通常のファイルではありません", false},
        {"folder others may write to", [](auto& p, auto&) { ::chmod(p.c_str(), 0777); }, "folder",
         "他のユーザーも書き込める", false},
        {"file of another user",
         [other](auto& p, auto&) {
             test::WriteBytes(p / "KOVACALC.lock", "x");
             [[maybe_unused]] int r = ::chown((p / "KOVACALC.lock").c_str(), other, other);
         },
         "file", "他のユーザーのファイル", true},
        {"folder of another user",
         [other](auto& p, auto&) { [[maybe_unused]] int r = ::chown(p.c_str(), other, other); }, "folder",
         "他のユーザーのフォルダー", true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root) continue;
        test::TempDir dir;
        const auto prog = dir / "prog", victim = dir / "victim.kov";
        std::filesystem::create_directory(prog);
        test::WriteBytes(victim, "the user's own");
        c.plant(prog, victim);
        const auto before = std::filesystem::last_write_time(victim);
        InstanceLock lock(InstanceLock::FileIn(prog, "KOVACALC"));
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.Acquire(), LockResult::Refused) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << c.name;
        EXPECT_FALSE(lock.Held()) << c.name;
        const std::string text = LockRefusalText(lock, LockResult::Refused);
        const auto named = std::string(c.named) == "file" ? lock.File() : prog;
        EXPECT_NE(text.find(named.string() + ": "), std::string::npos) << c.name << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << c.name << text;
        EXPECT_EQ(test::ReadBytes(victim), "the user's own") << c.name;
        EXPECT_EQ(std::filesystem::last_write_time(victim), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(prog / "made")) << c.name;
        ::chmod(prog.c_str(), 0700);
    }
}

// Two sessions of one user with different runtime folders on one program
// folder: the second is refused while the first runs.
TEST(InstanceLock, TwoSessionsOnOneProgramFolderWhateverTheirRuntimeFolders) {
    test::TempDir dir;
    const auto prog = dir / "prog";
    std::filesystem::create_directory(prog);
    auto session = [&](const char* runtime, int toParent, int hold) {
        pid_t child = ::fork();
        if (child != 0) return child;
        ::setenv("XDG_RUNTIME_DIR", (dir / runtime).c_str(), 1);
        InstanceLock lock(InstanceLock::FileIn(prog, "KOVACALC"));
        char c = static_cast<char>('0' + static_cast<int>(lock.Acquire()));
        [[maybe_unused]] ssize_t w = ::write(toParent, &c, 1);
        char done = 0;
        if (hold >= 0) [[maybe_unused]] ssize_t r = ::read(hold, &done, 1);
        ::_exit(0);
    };
    int first[2], second[2], release[2];
    ASSERT_EQ(::pipe(first), 0);
    ASSERT_EQ(::pipe(second), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t a = session("run-a", first[1], release[0]);
    ASSERT_GE(a, 0);
    char got = 0;
    ASSERT_EQ(::read(first[0], &got, 1), 1);
    EXPECT_EQ(got, '0' + static_cast<int>(LockResult::Acquired));
    const pid_t b = session("run-b", second[1], -1);
    ASSERT_GE(b, 0);
    ASSERT_EQ(::read(second[0], &got, 1), 1);
    EXPECT_EQ(got, '0' + static_cast<int>(LockResult::HeldElsewhere));
    [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
    ::waitpid(a, nullptr, 0);
    ::waitpid(b, nullptr, 0);
    for (int fd : {first[0], first[1], second[0], second[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
