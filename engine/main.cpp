// SETLCORE: the settlement calculation engine. Reads CAL_TNK.DAT from the
// working directory and writes the results there; the exit code tells the
// front end whether the results are ready.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include "engine/run.hpp"
#include "platform/message.hpp"

namespace {

// SETLCORE_THREADS: the number of threads the run uses (1 to 64; otherwise,
// or when it is not set, one per hardware thread).
int ThreadsFromEnvironment() {
    const char* text = std::getenv("SETLCORE_THREADS");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 64) return 0;
    return static_cast<int>(n);
}

// The result tables are written to a temporary file and renamed: a signal
// that ends the run while one is written must not leave it behind. The
// names are made before any signal can come, for a handler that may only
// call what is safe there.
char g_tempFiles[2][4096];

extern "C" void RemoveTempFilesAndEnd(int sig) {
    for (const char* name : g_tempFiles)
        if (name[0] != '\0') ::unlink(name);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void RemoveTempFilesOnSignals(const std::filesystem::path& folder) {
    int k = 0;
    for (const char* table : {"tnk.csv.tmp~", "tnk1.csv.tmp~"}) {
        const std::string path = (folder / table).string();
        if (path.size() < sizeof g_tempFiles[k]) std::memcpy(g_tempFiles[k], path.c_str(), path.size() + 1);
        ++k;
    }
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, RemoveTempFilesAndEnd);
}

}  // namespace

int main() {
#if defined(__GLIBC__)
    // Each drawing's curves and label board take and free buffers of
    // megabytes; kept in the heap rather than mapped and given back each
    // time, they cost no page faults after the first drawing.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    kova::StderrMessages messages("圧密沈下");
    try {
        auto state = std::make_unique<kova::engine::EngineState>();
        std::error_code ec;
        std::filesystem::path folder = std::filesystem::current_path(ec);
        if (ec) folder = ".";
        RemoveTempFilesOnSignals(folder);
        kova::engine::RunOptions options;
        options.threads = ThreadsFromEnvironment();
        return kova::engine::run_calculation(folder, *state, messages, options);
    } catch (const std::exception& e) {
        // Out of memory or a system failure: no results, and say so.
        messages.Notify(std::string("計算を続けられません。(") + e.what() + ")", kova::MsgIcon::Critical, "error");
        return 1;
    }
}
