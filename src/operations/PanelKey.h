#pragma once
// The keys of the front panel, by the names of the window definition. The window binds
// its buttons to these; the panel's operations are reached by key identity.

#include <array>
#include <string_view>

// clang-format off
enum class PanelKey {
    BUSB, BLSB, BAM, BR3E, BCW, BMCW, BTELEX, B500, B2182,
    BWIDE, BINTER, BNAR, BVNAR, BSPKR, BRFAMP, BRFATT, BSQL,
    BAGCON, BAGCFAST, BAGCSLOW, BAGCOFF, BSENSDN, BSENSUP, BVOLDN, BVOLUP,
    BTUNEDN, BTUNEUP, BRATE, BBFODN, BBFOUP, BDIMDN, BDIMUP, BTXEQRX, BRXEQTX,
    BLOW, BMED, BFULL, BTUNE, BDUP, BTXONOFF, BTRANS, BONOFF,
    BRX, BTX, BRCL, BSTO, BSETT, BSCAN, BENTER, BMINUS,
    B0, B1, B2, B3, B4, B5, B6, B7, B8, B9,
};
// clang-format on

inline constexpr std::size_t PanelKeyCount = static_cast<std::size_t>(PanelKey::B9) + 1;

// The object name of each key in the window definition, in the order of PanelKey.
// clang-format off
inline constexpr std::array<std::string_view, PanelKeyCount> PanelKeyNames{
    "BUSB", "BLSB", "BAM", "BR3E", "BCW", "BMCW", "BTELEX", "B500", "B2182",
    "BWIDE", "BINTER", "BNAR", "BVNAR", "BSPKR", "BRFAMP", "BRFATT", "BSQL",
    "BAGCON", "BAGCFAST", "BAGCSLOW", "BAGCOFF", "BSENSDN", "BSENSUP", "BVOLDN", "BVOLUP",
    "BTUNEDN", "BTUNEUP", "BRATE", "BBFODN", "BBFOUP", "BDIMDN", "BDIMUP", "BTXEQRX", "BRXEQTX",
    "BLOW", "BMED", "BFULL", "BTUNE", "BDUP", "BTXONOFF", "BTRANS", "BONOFF",
    "BRX", "BTX", "BRCL", "BSTO", "BSETT", "BSCAN", "BENTER", "BMINUS",
    "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9",
};
// clang-format on

inline constexpr std::string_view PanelKeyName(PanelKey key) {
    return PanelKeyNames[static_cast<std::size_t>(key)];
}

// The digit of a digit key B0..B9, or -1 for any other key. (Code that includes the
// serial line's termios header cannot name B0..B9, which are its speed macros there.)
inline constexpr int DigitOfKey(PanelKey key) {
    const int offset = static_cast<int>(key) - static_cast<int>(PanelKey::B0);
    return offset >= 0 && offset <= 9 ? offset : -1;
}
