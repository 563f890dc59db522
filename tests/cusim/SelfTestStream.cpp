/*
 * Runs one self-test as a small state machine. start sets the kind, copies the script and loads
 * the first step; each later call returns at most one character through next. onAck moves along
 * the current step, and onKey moves a manual run to its next step or ends it on CR. stop clears
 * the kind, so running turns false. All calls share the step text and the index at_ into it, and
 * every path that changes the step resets at_ to 0.
 */
#include "SelfTestStream.h"

namespace cusim {

namespace {

constexpr char Dle = 0x10;
constexpr char Enter = '\r';

}  // namespace

SelfTestStream::Kind SelfTestStream::KindOf(const std::string& command) {
    // Only the prefix is checked, so a trailing test number such as "202\r12\r" still counts.
    if (command.starts_with("200\r") || command.starts_with("202\r")) return Kind::Automatic;
    if (command.starts_with("201\r") || command.starts_with("203\r")) return Kind::Manual;
    return Kind::None;
}

SelfTestStream::Output SelfTestStream::start(Kind kind, const SelfTestScript& script) {
    kind_ = kind;
    script_ = script;
    stepIndex_ = 0;
    at_ = 0;
    if (kind_ == Kind::Automatic)
        step_ = script_.automatic;
    else if (kind_ == Kind::Manual)
        step_ = script_.manual.empty() ? std::string() : script_.manual.front();
    else
        step_.clear();
    return next();
}

SelfTestStream::Output SelfTestStream::onAck() {
    return running() ? next() : Output{};
}

bool SelfTestStream::takesKey(char c) const {
    return kind_ == Kind::Manual && (c == 'h' || c == 'i' || c == Enter);
}

SelfTestStream::Output SelfTestStream::onKey(char c) {
    if (!takesKey(c)) return {};
    if (c == Enter) {
        Output end{script_.manualEnd, true};
        stop();
        return end;
    }
    ++stepIndex_;
    step_ = stepIndex_ < script_.manual.size() ? script_.manual[stepIndex_] : std::string();
    at_ = 0;
    return next();
}

void SelfTestStream::stop() {
    kind_ = Kind::None;
    step_.clear();
    at_ = 0;
}

SelfTestStream::Output SelfTestStream::next() {
    // A used-up or empty step gives empty bytes, which callers treat as silence.
    if (at_ >= step_.size()) return {};
    const char c = step_[at_++];
    if (c == Dle) {
        // The unit ends the link after its DLE; nothing more belongs to this run.
        stop();
        return {std::string(1, c), true};
    }
    return {std::string(1, c), false};
}

}  // namespace cusim
