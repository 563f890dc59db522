#include "RemoteLineBuffer.h"

#include <algorithm>

namespace {

// The line without the CR of a CR LF ending.
QByteArray withoutCR(QByteArray line) {
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

}  // namespace

qsizetype RemoteLineBuffer::Append(QByteArrayView data) {
    const qsizetype taken = std::min(Room(), data.size());
    QByteArrayView rest = data.first(taken);
    if (dropping_) {
        const qsizetype lf = rest.indexOf('\n');
        if (lf < 0) return taken;  // all of it belongs to the overlong line
        dropping_ = false;
        rest = rest.sliced(lf + 1);
    }
    held_.append(rest);
    return taken;
}

std::optional<RemoteLineBuffer::Line> RemoteLineBuffer::Next() {
    const qsizetype lf = held_.indexOf('\n', scanned_);
    if (lf >= 0) {
        QByteArray line = withoutCR(held_.left(lf));
        held_.remove(0, lf + 1);
        scanned_ = 0;
        if (line.size() > MaxLine) return Line{{}, true};
        return Line{std::move(line), false};
    }
    scanned_ = held_.size();
    // Longer than a line may be even with the CR of a CR LF still to come.
    const bool tooLong = held_.size() > MaxLine + 1 || (held_.size() == MaxLine + 1 && !held_.endsWith('\r'));
    if (!tooLong) return std::nullopt;
    held_.clear();
    scanned_ = 0;
    dropping_ = true;
    return Line{{}, true};
}

std::optional<RemoteLineBuffer::Line> RemoteLineBuffer::TakeRemainder() {
    if (dropping_) {
        // The pause ends the overlong line, as its LF would.
        dropping_ = false;
        return std::nullopt;
    }
    if (held_.isEmpty() || held_.contains('\n')) return std::nullopt;
    QByteArray line = withoutCR(held_);
    held_.clear();
    scanned_ = 0;
    return Line{std::move(line), false};
}

void RemoteLineBuffer::Clear() {
    held_.clear();
    scanned_ = 0;
    dropping_ = false;
}
