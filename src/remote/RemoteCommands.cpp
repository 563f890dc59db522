/*
 * Keeps the interpreter's fixed data as constexpr arrays with static storage: the command table,
 * the level and function name lists, and the capability lines of dump_state. They are handed out
 * as spans or an array reference, so callers neither copy nor change them. FindCommand and
 * IsLevelName search these arrays linearly from the front, so an earlier entry wins over a later
 * one with the same name. FindCommand picks which name column to compare from the word's first
 * byte: a leading backslash selects the long names, anything else the short names. Each
 * static_assert ties an array's size to the count the header publishes, so adding or removing an
 * entry means updating both.
 */
#include "RemoteCommands.h"

#include <algorithm>

namespace remote {

namespace {

using namespace std::string_view_literals;
using G = Group;
using C = Code;

// Short names that are not printable are single bytes; dump_state's is the byte 0,
// which the trimming of a message always removes, so it is reached by its long name.
constexpr Command Table[] = {
    {"set_freq", "F", C::SetFreq, G::Radio},
    {"get_freq", "f", C::GetFreq, G::Radio},
    {"set_lock_mode", "", C::SetLockMode, G::Radio},
    {"get_lock_mode", "", C::GetLockMode, G::Radio},
    {"set_mode", "M", C::SetMode, G::Radio},
    {"get_mode", "m", C::GetMode, G::Radio},
    {"set_vfo", "V", C::SetVfo, G::Radio},
    {"get_vfo", "v", C::GetVfo, G::Radio},
    {"set_rit", "J", C::SetRit, G::NotAvailable},
    {"get_rit", "j", C::GetRit, G::NotAvailable},
    {"set_xit", "Z", C::SetXit, G::NotAvailable},
    {"get_xit", "z", C::GetXit, G::NotAvailable},
    {"set_ptt", "T", C::SetPtt, G::Radio},
    {"get_ptt", "t", C::GetPtt, G::Radio},
    {"set_split_vfo", "S", C::SetSplitVfo, G::Radio},
    {"get_split_vfo", "s", C::GetSplitVfo, G::Radio},
    {"set_split_freq", "I", C::SetSplitFreq, G::Radio},
    {"get_split_freq", "i", C::GetSplitFreq, G::Unrecognised},
    {"set_split_mode", "X", C::SetSplitMode, G::Radio},
    {"get_split_mode", "x", C::GetSplitMode, G::Radio},
    {"set_ant", "Y", C::SetAnt, G::NotAvailable},
    {"get_ant", "y", C::GetAnt, G::NotAvailable},
    {"send_morse", "b", C::SendMorse, G::NotAvailable},
    {"get_dcd", "\x8B", C::GetDcd, G::NotAvailable},
    {"set_rptr_shift", "R", C::SetRptrShift, G::NotAvailable},
    {"get_rptr_shift", "r", C::GetRptrShift, G::NotAvailable},
    {"set_rptr_offs", "O", C::SetRptrOffs, G::NotAvailable},
    {"get_rptr_offs", "o", C::GetRptrOffs, G::NotAvailable},
    {"set_ctcss_tone", "C", C::SetCtcssTone, G::NotAvailable},
    {"get_ctcss_tone", "c", C::GetCtcssTone, G::NotAvailable},
    {"set_dcs_code", "D", C::SetDcsCode, G::NotAvailable},
    {"get_dcs_code", "d", C::GetDcsCode, G::NotAvailable},
    {"set_ctcss_sql", "\x90", C::SetCtcssSql, G::NotAvailable},
    {"get_ctcss_sql", "\x91", C::GetCtcssSql, G::NotAvailable},
    {"set_dcs_sql", "\x92", C::SetDcsSql, G::NotAvailable},
    {"get_dcs_sql", "\x93", C::GetDcsSql, G::NotAvailable},
    {"set_ts", "N", C::SetTs, G::NotImplemented},
    {"get_ts", "n", C::GetTs, G::Radio},
    {"set_func", "U", C::SetFunc, G::Levels},
    {"get_func", "u", C::GetFunc, G::Levels},
    {"set_level", "L", C::SetLevel, G::Levels},
    {"get_level", "l", C::GetLevel, G::Levels},
    {"set_parm", "P", C::SetParm, G::NotImplemented},
    {"get_parm", "p", C::GetParm, G::NotImplemented},
    {"set_bank", "B", C::SetBank, G::NotAvailable},
    {"set_mem", "E", C::SetMem, G::NotImplemented},
    {"get_mem", "e", C::GetMem, G::NotImplemented},
    {"vfo_op", "G", C::VfoOp, G::NotImplemented},
    {"scan", "g", C::Scan, G::NotImplemented},
    {"set_channel", "H", C::SetChannel, G::NotImplemented},
    {"get_channel", "h", C::GetChannel, G::NotImplemented},
    {"set_trn", "A", C::SetTrn, G::NotAvailable},
    {"get_trn", "a", C::GetTrn, G::NotAvailable},
    {"reset", "*", C::Reset, G::NotImplemented},
    {"set_powerstat", "\x87", C::SetPowerstat, G::NotAvailable},
    {"get_powerstat", "\x88", C::GetPowerstat, G::Radio},
    {"send_dtmf", "\x89", C::SendDtmf, G::NotAvailable},
    {"recv_dtmf", "\x8A", C::RecvDtmf, G::NotAvailable},
    {"get_info", "_", C::GetInfo, G::NotImplemented},
    {"get_rig_info", "\xF5", C::GetRigInfo, G::NotImplemented},
    {"get_vfo_info", "\xF3", C::GetVfoInfo, G::NotImplemented},
    {"dump_state", "\0"sv, C::DumpState, G::Levels},
    {"dump_caps", "1", C::DumpCaps, G::NotImplemented},
    {"power2mW", "2", C::Power2mW, G::Levels},
    {"mW2power", "4", C::MW2Power, G::Levels},
    {"set_clock", "", C::SetClock, G::Radio},
    {"get_clock", "", C::GetClock, G::NotAvailable},
    {"chk_vfo", "", C::ChkVfo, G::Radio},
    {"set_vfo_opt", "", C::SetVfoOpt, G::NotImplemented},
    {"quit", "q", C::Quit, G::Radio},
};
// Fails the build when an entry is added or removed without the header's count of 70 changing;
// each entry also carries its own distinct Code value.
static_assert(std::size(Table) == 70);

// IsLevelName compares these byte for byte, so case matters: "af" is not a level.
constexpr std::string_view Levels[] = {
    "PREAMP",
    "ATT",
    "VOX",
    "AF",
    "RF",
    "SQL",
    "IF",
    "APF",
    "NR",
    "PBT_IN",
    "PBT_OUT",
    "CWPITCH",
    "RFPOWER",
    "RFPOWER_METER",
    "RFPOWER_METER_WATTS",
    "MICGAIN",
    "KEYSPD",
    "NOTCHF",
    "COMP",
    "AGC",
    "BKINDL",
    "BAL",
    "METER",
    "VOXGAIN",
    "ANTIVOX",
    "SLOPE_LOW",
    "SLOPE_HIGH",
    "RAWSTR",
    "SWR",
    "ALC",
    "STRENGTH",
};
// Must equal the 31 level names the header documents for RemoteLevels.
static_assert(std::size(Levels) == 31);

constexpr std::string_view Funcs[] = {
    "FAGC", "NB",  "COMP", "VOX", "TONE",    "TSQL",  "SBKIN",  "FBKIN",  "ANF",   "NR",  "AIP",
    "APF",  "MON", "MN",   "RF",  "ARO",     "LOCK",  "MUTE",   "VSC",    "REV",   "SQL", "ABM",
    "BC",   "MBC", "RIT",  "AFC", "SATMODE", "SCOPE", "RESUME", "TBURST", "TUNER", "XIT",
};
// Must equal the 32 function names the header documents for RemoteFuncs. COMP, VOX, NR, APF, RF
// and SQL appear in both lists, and each list is searched on its own.
static_assert(std::size(Funcs) == 32);

// The rigctld capabilities answer as a netrigctl client reads it: protocol version,
// model, ITU region, two receive ranges, one transmit range, three tuning steps, the
// filters by mode, RIT/XIT/IF shift/announcements, preamplifier and attenuator steps,
// the function, level and parameter masks.
constexpr std::array<std::string_view, DumpStateLines> DumpState = {
    "1",
    "14004",
    "0",
    "1600000.000000 30000000.000000 0x1 4000 40000 0x1 0x0",
    "1600000.000000 30000000.000000 0x1e 10000 100000 0x1 0x0",
    "0 0 0 0 0 0 0",
    "500000.000000 30000000.000000 0x1f -1 -1 0x1 0x0",
    "0 0 0 0 0 0 0",
    "0x1f 10",
    "0x1f 100",
    "0x1f 1000",
    "0 0",
    "0x10 250",
    "0x10 250",
    "0x10 250",
    "0x08 2700",
    "0x08 2700",
    "0x08 2700",
    "0x04 2700",
    "0x04 2700",
    "0x04 2700",
    "0x02 1000",
    "0x02 2700",
    "0x02 250",
    "0x01 6000",
    "0x01 6000",
    "0x01 6000",
    "0 0",
    "0",
    "0",
    "0",
    "0",
    "10",
    "20",
    "0x120000",
    "0x120000",
    "0x4002101b",
    "0x02101b",
    "0x0",
    "0x24",
    "done",
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and keeps the table's
// order.
std::span<const Command> RemoteCommands() {
    return Table;
}

const Command* FindCommand(std::string_view firstWord) {
    // Precondition: the caller never passes an empty word, because an empty word would equal the
    // empty short names of the entries that have only a long name.
    const bool longName = !firstWord.empty() && firstWord.front() == '\\';
    if (longName) firstWord.remove_prefix(1);
    // Example: "\set_freq" loses its backslash and matches the long name set_freq, and "F" matches
    // the short name of the same entry. "\F" gives null, because no long name is "F". A lone
    // backslash leaves an empty word that is compared only against long names, none of which is
    // empty, so it also gives null.
    const auto it = std::find_if(std::begin(Table), std::end(Table), [&](const Command& c) {
        // An empty short name never matches: the word is never empty here.
        return (longName ? c.LongName : c.ShortName) == firstWord;
    });
    // Points into the static table rather than at a copy, so the pointer stays valid for the whole
    // run.
    return it == std::end(Table) ? nullptr : it;
}

std::span<const std::string_view> RemoteLevels() {
    return Levels;
}

std::span<const std::string_view> RemoteFuncs() {
    return Funcs;
}

bool IsLevelName(std::string_view name) {
    // Checks only the level names: a function name such as FAGC gives false, while COMP, which is
    // in both lists, gives true.
    return std::find(std::begin(Levels), std::end(Levels), name) != std::end(Levels);
}

// The 41 lines end with "done" and hold no line feeds, so whoever sends them adds one after each
// line.
const std::array<std::string_view, DumpStateLines>& DumpStateReply() {
    return DumpState;
}

}  // namespace remote
