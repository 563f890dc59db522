#pragma once
// The rigctld commands the remote-control server knows: the 70-entry command table
// with the long and short names of the public rigctld protocol and how each is
// handled, the level and function names, and the fixed capabilities answer.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace remote {

// How an entry of the command table is answered.
enum class Group {
    Radio,           // a handler of its own (frequency, mode, VFO, PTT, split, ...)
    Levels,          // levels, functions, power conversions and capabilities
    NotAvailable,    // RPRT -11: the radio has no such function
    NotImplemented,  // RPRT -4
    Unrecognised,    // answered as a first word that names no command: RPRT -1
};

// The handling of an entry; one distinct value per entry.
enum class Code : int32_t {
    SetFreq = 1,
    GetFreq,
    SetLockMode,
    GetLockMode,
    SetMode,
    GetMode,
    SetVfo,
    GetVfo,
    SetRit,
    GetRit,
    SetXit,
    GetXit,
    SetPtt,
    GetPtt,
    SetSplitVfo,
    GetSplitVfo,
    SetSplitFreq,
    GetSplitFreq,
    SetSplitMode,
    GetSplitMode,
    SetAnt,
    GetAnt,
    SendMorse,
    GetDcd,
    SetRptrShift,
    GetRptrShift,
    SetRptrOffs,
    GetRptrOffs,
    SetCtcssTone,
    GetCtcssTone,
    SetDcsCode,
    GetDcsCode,
    SetCtcssSql,
    GetCtcssSql,
    SetDcsSql,
    GetDcsSql,
    SetTs,
    GetTs,
    SetFunc,
    GetFunc,
    SetLevel,
    GetLevel,
    SetParm,
    GetParm,
    SetBank,
    SetMem,
    GetMem,
    VfoOp,
    Scan,
    SetChannel,
    GetChannel,
    SetTrn,
    GetTrn,
    Reset,
    SetPowerstat,
    GetPowerstat,
    SendDtmf,
    RecvDtmf,
    GetInfo,
    GetRigInfo,
    GetVfoInfo,
    DumpState,
    DumpCaps,
    Power2mW,
    MW2Power,
    SetClock,
    GetClock,
    ChkVfo,
    SetVfoOpt,
    Quit,
};

struct Command {
    std::string_view LongName;   // matched after a backslash
    std::string_view ShortName;  // one byte, or empty: the command has only a long name
    Code code;
    Group group;
};

// The table in its order; lookups take the first match.
std::span<const Command> RemoteCommands();

// The entry a first word names: after a backslash by its long name, otherwise by its
// short name; exact bytes, case counts. Null when nothing matches.
const Command* FindCommand(std::string_view firstWord);

// The level names (RemoteLevels, 31) and the function names (RemoteFuncs, 32), in
// their table order.
std::span<const std::string_view> RemoteLevels();
std::span<const std::string_view> RemoteFuncs();
bool IsLevelName(std::string_view name);

// The capabilities answer of dump_state, 41 lines ending with "done" (without line
// feeds).
inline constexpr std::size_t DumpStateLines = 41;
const std::array<std::string_view, DumpStateLines>& DumpStateReply();

// Sensitivity steps that the RF level 0.0 .. 1.0 spans.
inline constexpr int32_t RFGainSteps = 60;

}  // namespace remote
