// cusim: runs the CU 8000 simulator until it is killed (SIGINT or SIGTERM).
//
//   cusim [--baud 300|2400] [--require-link] [--trace] [--link PATH]
//
// Prints the pty's slave path on the first line of standard output; point the
// program's serial port setting at it. --link also makes PATH a symbolic link to the
// slave (a stable name to configure; an existing symbolic link there is replaced, any
// other file is left alone) and removes it again on exit. --baud emulates the line speed, --require-link
// ignores characters until the link is opened, --trace prints every byte on the
// wire to standard error.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CuSimulator.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: cusim [--baud 300|2400] [--require-link] [--trace] [--link PATH]\n");
    return 2;
}

void trace(const std::vector<cusim::WireByte>& bytes, cusim::Clock::time_point start) {
    for (const auto& w : bytes) {
        const double ms = std::chrono::duration<double, std::milli>(w.at - start).count();
        const bool in = w.dir == cusim::WireByte::Dir::FromProgram;
        std::fprintf(stderr, "%10.3f ms %s %s\n", ms, in ? "<-" : "->",
                     cusim::printable(std::string(1, static_cast<char>(w.byte))).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    cusim::CuSimulator::Options options;
    bool tracing = false;
    std::string linkPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--baud" && i + 1 < argc) {
            options.baud = std::atoi(argv[++i]);
            if (options.baud != 300 && options.baud != 2400) return usage();
        } else if (arg == "--require-link") {
            options.requireOpenLink = true;
        } else if (arg == "--trace") {
            tracing = true;
        } else if (arg == "--link" && i + 1 < argc) {
            linkPath = argv[++i];
        } else {
            return usage();
        }
    }

    // Block the stop signals before the simulator's thread starts, so only sigtimedwait
    // below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    cusim::CuSimulator sim(options);
    if (!sim.start()) {
        std::fprintf(stderr, "cusim: %s\n", sim.error().c_str());
        return 1;
    }
    if (!linkPath.empty()) {
        struct stat st {};
        if (lstat(linkPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(linkPath.c_str());
        if (symlink(sim.slavePath().c_str(), linkPath.c_str()) != 0) {
            std::fprintf(stderr, "cusim: cannot create the link %s: %s\n", linkPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    std::printf("%s\n", sim.slavePath().c_str());
    std::fflush(stdout);

    const auto start = cusim::Clock::now();
    std::size_t shown = 0;
    const timespec tick{0, 100 * 1000 * 1000};
    while (sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
        if (!tracing) continue;
        const auto fresh = sim.wireSince(shown);
        shown += fresh.size();
        trace(fresh, start);
    }
    if (!linkPath.empty()) unlink(linkPath.c_str());
    return 0;
}
