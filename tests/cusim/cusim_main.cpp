// cusim: runs the CU 8000 simulator until it is killed (SIGINT or SIGTERM).
//
//   cusim [--baud 300|2400] [--require-link] [--trace] [--link PATH]
//         [--profile none|CENTRE:LEVEL:HALFWIDTH[,...]] [--floor LEVEL] [--steady]
//   cusim --help
//
// Prints the pty's slave path on the first line of standard output; point the
// program's serial port setting at it. --link also makes PATH a symbolic link to the
// slave (a stable name to configure; an existing symbolic link there is replaced, any
// other file is left alone) and removes it again on exit. --baud emulates the line speed, --require-link
// ignores characters until the link is opened, --trace prints every byte on the
// wire to standard error.
//
// The signal level the status exchange reports follows the RX frequency: by default a
// few stations around 7.05 MHz and 14.2 MHz over a floor of 2, so tuning with status
// reading on moves the S-meter. --profile gives other peaks (centre and half-width in
// Hz, level 0..20; "none": no peaks), --floor the level between them. The peaks fade
// slowly up and down so the meter moves on a steady frequency too; --steady keeps them
// still. While transmitting the power meter shows the level of the power setting.
// --help prints each option with what it does and ends with status 0; a wrong option
// prints the usage to standard error and ends with status 2.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CuSimulator.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: cusim [--baud 300|2400] [--require-link] [--trace] [--link PATH]\n"
                 "             [--profile none|CENTRE:LEVEL:HALFWIDTH[,...]] [--floor LEVEL] [--steady]\n");
    return 2;
}

int help() {
    std::fputs(
        "Usage: cusim [OPTION]...\n"
        "Plays a Skanti CU 8000 control unit on a pseudo-terminal until SIGINT or SIGTERM.\n"
        "The first line of standard output is the pseudo-terminal's path.\n"
        "\n"
        "  --baud 300|2400       answer at the pace of that line speed (default: at once)\n"
        "  --require-link        ignore every character outside the link's opening\n"
        "                        (SOH STX CAN CR CR CR) while the link is closed\n"
        "  --trace               print every byte on the wire to standard error\n"
        "  --link PATH           also make PATH a symbolic link to the pseudo-terminal\n"
        "                        (a symbolic link already there is replaced), removed on exit\n"
        "  --profile none|CENTRE:LEVEL:HALFWIDTH[,...]\n"
        "                        the stations the S-meter shows: centre and half-width in\n"
        "                        Hz, level 0..20; none: no stations (default: a few\n"
        "                        around 7.05 MHz and 14.2 MHz)\n"
        "  --floor LEVEL         the S-meter level between the stations, 0..20 (default 2)\n"
        "  --steady              keep the stations' levels still (default: they fade slowly)\n"
        "  --help                print this text and end\n",
        stdout);
    return 0;
}

// The stations of the try-it band: FT8 and phone on 40 m, phone and a beacon on 20 m.
const std::vector<cusim::SignalPeak> DefaultPeaks = {
    {7050000, 16, 4000},
    {7074000, 12, 1500},
    {14200000, 18, 5000},
    {14230000, 9, 2000},
};
constexpr int DefaultFloor = 2;

// A whole decimal number from min to max.
bool parseNumber(std::string_view text, int min, int max, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end && value >= min && value <= max;
}

// "none", or peaks "CENTRE:LEVEL:HALFWIDTH" separated by commas.
bool parseProfile(std::string_view text, std::vector<cusim::SignalPeak>& peaks) {
    peaks.clear();
    if (text == "none") return true;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const std::size_t first = item.find(':');
        const std::size_t second = first == std::string_view::npos ? first : item.find(':', first + 1);
        if (second == std::string_view::npos) return false;
        cusim::SignalPeak peak;
        if (!parseNumber(item.substr(0, first), 1, 99999999, peak.centreHz) ||
            !parseNumber(item.substr(first + 1, second - first - 1), 0, 20, peak.level) ||
            !parseNumber(item.substr(second + 1), 1, 99999999, peak.halfWidthHz))
            return false;
        peaks.push_back(peak);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// The profile `seconds` after the start: each peak fades between 70 % and all of its
// level, each at its own slow pace.
cusim::SignalProfile fadedProfile(const cusim::SignalProfile& base, double seconds) {
    cusim::SignalProfile profile = base;
    for (std::size_t i = 0; i < profile.peaks.size(); ++i) {
        const double period = 4.0 + 1.5 * static_cast<double>(i);
        const double depth = 0.85 + 0.15 * std::sin(2.0 * M_PI * seconds / period);
        profile.peaks[i].level = static_cast<int>(std::lround(base.peaks[i].level * depth));
    }
    return profile;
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
    bool fading = true;
    std::string linkPath;
    cusim::SignalProfile profile{DefaultFloor, DefaultPeaks};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return help();
        if (arg == "--baud" && i + 1 < argc) {
            options.baud = std::atoi(argv[++i]);
            if (options.baud != 300 && options.baud != 2400) return usage();
        } else if (arg == "--require-link") {
            options.requireOpenLink = true;
        } else if (arg == "--trace") {
            tracing = true;
        } else if (arg == "--link" && i + 1 < argc) {
            linkPath = argv[++i];
        } else if (arg == "--profile" && i + 1 < argc) {
            if (!parseProfile(argv[++i], profile.peaks)) return usage();
        } else if (arg == "--floor" && i + 1 < argc) {
            if (!parseNumber(argv[++i], 0, 20, profile.floor)) return usage();
        } else if (arg == "--steady") {
            fading = false;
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
    sim.update([&](cusim::UnitModel& m) { m.profile = profile; });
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
        if (fading) {
            const double seconds = std::chrono::duration<double>(cusim::Clock::now() - start).count();
            const cusim::SignalProfile now = fadedProfile(profile, seconds);
            sim.update([&](cusim::UnitModel& m) { m.profile = now; });
        }
        if (!tracing) continue;
        const auto fresh = sim.wireSince(shown);
        shown += fresh.size();
        trace(fresh, start);
    }
    if (!linkPath.empty()) unlink(linkPath.c_str());
    return 0;
}
