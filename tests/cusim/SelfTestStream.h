#pragma once
// The unit's side of a self test: what the simulated CU 8000 sends while its built-in
// test program runs, one character at a time, and when. Plain logic without a line;
// the simulator feeds it the program's acknowledgements and keys and writes what it
// returns.
//
// Automatic run ("200" CR, or "202" n CR from test n): the unit sends the stream of
// SelfTestScript::automatic, the first character unasked, every next one when the
// program acknowledges the one before. An acknowledgement that finds nothing left is
// not answered (a unit that fell silent). A DLE in the stream ends the run and the
// remote-control link once it is sent, as the real unit does after its end mark.
//
// Manual run ("201" CR, or "203" n CR): step 0 of SelfTestScript::manual is sent the
// same way (first character unasked, the rest one per acknowledgement); then the unit
// waits for a key. The unit's DIMMER keys ("h", "i") bring the next step; a step beyond
// the list is silence. ENTER (CR) ends the test: the unit sends manualEnd at once and
// leaves remote control (without a DLE). Those three keys belong to the test while it
// runs: they change none of the unit's settings.
//
// The scripts are texts, so a test writes its faults into them: odd records ("*01>"),
// a lone ">", a stream cut short (a time-out), something else than DLE after the end
// mark.

#include <string>
#include <vector>

namespace cusim {

struct SelfTestScript {
    std::string automatic = "*0100*0200>\x10";
    std::vector<std::string> manual = {"*0100", "*0200"};
    std::string manualEnd = ">";
};

class SelfTestStream {
  public:
    enum class Kind { None, Automatic, Manual };

    // What the unit writes next, and whether it then leaves remote control.
    struct Output {
        std::string bytes;
        bool leavesRemote = false;
    };

    // The kind of run a command the unit carried out starts ("200" CR ... "203" CR n
    // CR), or None.
    static Kind KindOf(const std::string& command);

    // Starts a run of `kind` with a copy of `script`; returns the first character.
    Output start(Kind kind, const SelfTestScript& script);
    Kind kind() const { return kind_; }
    bool running() const { return kind_ != Kind::None; }
    // The program acknowledged a character.
    Output onAck();
    // True when `c` is a key of the running manual test.
    bool takesKey(char c) const;
    // One of those keys, taken by the unit.
    Output onKey(char c);
    // The link was dropped or reopened: the run is over.
    void stop();

  private:
    Output next();

    Kind kind_ = Kind::None;
    SelfTestScript script_;
    std::string step_;
    std::size_t at_ = 0;
    std::size_t stepIndex_ = 0;
};

}  // namespace cusim
