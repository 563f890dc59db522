// The digit displays, the meters and their captions, the status events, the clock
// and the message log.

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>
#include <climits>
#include <cstdlib>
#include <string>

#include "DisplayFormat.h"
#include "PanelFixture.h"

namespace {

// Starts from SetDefaultState so that every field a case leaves out keeps its default. Only the
// two frequencies, the step and the scan flag vary between cases.
TRadioState State(int32_t rx, int32_t tx, int32_t step, bool scanning = false) {
    TRadioState s;
    SetDefaultState(s);
    s.RXFreq = rx;
    s.TXFreq = tx;
    s.TuneStep = step;
    s.Scanning = scanning;
    return s;
}

// The RX text keeps eight places: one decimal padded with a space at steps of 100 Hz or more, two
// decimals at a 10 Hz step or when step10 is set. A frequency of zero or below shows as a channel:
// for example, -12 gives "CHN.12", and INT32_MIN gives its full magnitude. Scanning replaces both
// texts with "SCAN".
TEST(DisplayTexts, FrequenciesChannelsAndScan) {
    const struct {
        TRadioState state;
        bool step10;
        const char* rx;
        const char* tx;
    } cases[] = {
        {State(14200000, 14200000, 1000), false, "14200.0 ", "14200.0"},
        {State(14200000, 14200000, 100), false, "14200.0 ", "14200.0"},
        {State(14200000, 14200000, 10), false, "14200.00", "14200.0"},
        {State(14200000, 14200000, 1000), true, "14200.00", "14200.0"},
        {State(7050000, 7050000, 10), false, " 7050.00", " 7050.0"},
        {State(7050070, 7050090, 1000), false, " 7050.1 ", " 7050.0"},  // RX rounded, TX cut to 100 Hz
        {State(-12, -12, 1000), false, "CHN.12", "CHN.12"},
        {State(0, 7050000, 1000), false, "CHN.0", " 7050.0"},
        {State(INT32_MIN, -75, 1000), false, "CHN.2147483648", "CHN.75"},
        {State(14200000, 14200000, 1000, true), false, "SCAN", "SCAN"},
        {State(10000, 29999900, 10), false, "   10.00", "29999.9"},
    };
    for (const auto& c : cases) {
        // The expected text is streamed into each failure, so a failing case names itself.
        EXPECT_EQ(display::RXText(c.state, c.step10), QString::fromLatin1(c.rx)) << c.rx;
        EXPECT_EQ(display::TXText(c.state), QString::fromLatin1(c.tx)) << c.tx;
    }
}

// A reply such as "-12" becomes its sign, the first digit, a point, then the second digit, giving
// "-1.2 kHz".
TEST(DisplayTexts, BFOReplies) {
    EXPECT_EQ(display::FormatBFOFreq(QStringLiteral("+05")), QStringLiteral("+0.5 kHz"));
    EXPECT_EQ(display::FormatBFOFreq(QStringLiteral("-12")), QStringLiteral("-1.2 kHz"));
    EXPECT_EQ(display::FormatBFOFreq(QStringLiteral("+0")), QStringLiteral("+0.? kHz"))
        << "a reply cut short";
    EXPECT_EQ(display::FormatBFOFreq(QString()), QStringLiteral("??.? kHz"));
}

// The power percentage is the level times five, for example 13 gives 65%. Up to level 15 (S9) the
// S-units follow their own table. Each level above 15 adds ten, so 16 gives S9+10 and 20 gives
// S9+50.
TEST(DisplayTexts, MeterCaptions) {
    const struct {
        int level;
        const char* signal;
        const char* power;
    } cases[] = {
        {13, "13 of 20 (S7)", "13 of 20 (65%)"},
        {3, "3 of 20 (S2)", "3 of 20 (15%)"},
        {15, "15 of 20 (S9)", "15 of 20 (75%)"},
        {16, "16 of 20 (S9+10)", "16 of 20 (80%)"},
        {20, "20 of 20 (S9+50)", "20 of 20 (100%)"},
        {1, "1 of 20 (S1)", "1 of 20 (5%)"},
        {0, "0 of 20 (S0)", "0 of 20 (0%)"},
        // Levels outside the range never index past the table.
        {-4, "0 of 20 (S0)", "0 of 20 (0%)"},
        {21, "20 of 20 (S9+50)", "20 of 20 (100%)"},
        {INT_MAX, "20 of 20 (S9+50)", "20 of 20 (100%)"},
    };
    // Both captions are checked from the same level. Out-of-range levels are clamped to 0 or 20
    // before anything is formatted.
    for (const auto& c : cases) {
        EXPECT_EQ(display::SignalCaption(c.level), QString::fromLatin1(c.signal));
        EXPECT_EQ(display::PowerCaption(c.level), QString::fromLatin1(c.power));
    }
}

// ---- The displays of the window

class Displays : public PanelTest {
  protected:
    // Reads the text of each RX place in display order. tx() does the same over the seven TX
    // places.
    QStringList rx() const {
        QStringList p;
        for (const TDigitText* d : w->RXDigits) p << d->text();
        return p;
    }
    QStringList tx() const {
        QStringList p;
        for (const TDigitText* d : w->TXDigits) p << d->text();
        return p;
    }
    // A pattern with a trailing '|' yields an empty last place. For example, " | | |S|C|A|N|"
    // splits into eight entries.
    static QStringList places(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('|')); }
};

// In ksNormal a short text is space-padded over the first seven places and the eighth is left
// empty. In ksOptionReg the text is right-aligned across all eight.
TEST_F(Displays, PutAndGetTexts) {
    w->trx().KeyState = ksNormal;
    w->PutRXString(QStringLiteral("SCAN"));
    EXPECT_EQ(rx(), places(" | | |S|C|A|N|"));
    w->trx().KeyState = ksOptionReg;
    w->PutRXString(QStringLiteral("101"));
    EXPECT_EQ(rx(), places(" | | | | |1|0|1"));
    w->trx().KeyState = ksNormal;
    // Texts longer than the display keep their leading characters: nine characters give eight RX
    // places, and eight give seven TX places.
    w->PutRXString(QStringLiteral("123456789"));
    EXPECT_EQ(rx(), places("1|2|3|4|5|6|7|8"));
    w->PutTXString(QStringLiteral("12345678"));
    EXPECT_EQ(tx(), places("1|2|3|4|5|6|7"));

    // With a 100 Hz step the eighth place holds the padding space. GetRXString returns the text
    // without that space.
    SetDefaultState(w->trx().CurState);
    w->trx().CurState.TuneStep = 100;
    w->DispRXf(false);
    EXPECT_EQ(rx(), places("1|4|2|0|0|.|0| "));
    EXPECT_EQ(w->GetRXString(), QStringLiteral("14200.0"));
    w->trx().CurState.TuneStep = 10;
    w->DispRXf(true);
    EXPECT_EQ(rx(), places("1|4|2|0|0|.|0|0"));

    // A negative RX frequency displays as a channel. The TX frequency 7050090 is cut to "7050.0"
    // behind a leading space, which GetTXString drops.
    w->trx().CurState.RXFreq = -12;
    w->trx().CurState.TXFreq = 7050090;
    w->DispRXf(false);
    w->DispTXf(false);
    EXPECT_EQ(rx(), places(" |C|H|N|.|1|2|"));
    EXPECT_EQ(tx(), places(" |7|0|5|0|.|0"));
    EXPECT_EQ(w->GetTXString(), QStringLiteral("7050.0"));
}

// A place as the display shows it (the box paints the background).
QImage PlaceImage(const TDigitText* place) {
    // The place's geometry is in its parent's coordinates, so grabbing that region of the parent
    // includes the background the box paints.
    return place->parentWidget()->grab(place->geometry()).toImage();
}

// A pixel in the lit colour or close to it (an unlit segment is a faint shade).
bool IsLit(const QColor& c, const QColor& lit) {
    // Each colour channel may differ by up to 40, so antialiased edge pixels still count as lit.
    // For example, a lit colour of (200,0,0) accepts (170,30,20).
    const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
    return near(c.red(), lit.red()) && near(c.green(), lit.green()) && near(c.blue(), lit.blue());
}

// The lit pixels of a place; bounds receives their bounding box.
int LitPixels(const TDigitText* place, const QColor& lit, QRect* bounds = nullptr) {
    const QImage image = PlaceImage(place);
    int count = 0;
    // Stays a null rectangle if nothing is lit. Uniting with a null QRect gives the other
    // rectangle, so the first lit pixel sets the box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsLit(image.pixelColor(x, y), lit)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
    if (bounds) *bounds = box;
    return count;
}

// The thickness in lit pixels of the upper left segment of a place showing "0".
int SegmentThickness(const TDigitText* zero, const QColor& lit) {
    const QImage image = PlaceImage(zero);
    // At 35% of the height the row crosses the upper half of the "0", where the left vertical
    // segment lies. For example, a height of 60 gives row 21.
    const int y = image.height() * 35 / 100;
    int run = 0;
    // Counts only the first run of lit pixels from the left, stopping at the first unlit pixel
    // after it. A row with nothing lit returns 0.
    for (int x = 0; x < image.width(); ++x) {
        if (IsLit(image.pixelColor(x, y), lit))
            ++run;
        else if (run > 0)
            break;
    }
    return run;
}

// "14200.0" puts a "0" at index 4, the point at index 5 and another "0" at index 6 in both rows.
// Index 4 therefore sets the segment thickness, and index 6 is the neighbour the point must not
// spill into.
TEST_F(Displays, TheDecimalPointIsLitInsideItsPlaceAtEverySize) {
    w->show();
    // Processing events lets the shown window lay out its places before anything is grabbed.
    QCoreApplication::processEvents();
    PowerOnWithoutPort();
    w->trx().CurState.TuneStep = 100;
    const struct {
        QSize client;
        int magnification;
    } sizes[] = {
        {{591, 480}, 100}, {{465, 378}, 100}, {{1182, 960}, 100}, {{900, 420}, 100}, {{591, 480}, 200},
    };
    for (const auto& size : sizes) {
        w->Config().FontMagnification = size.magnification;
        ResizeClient(*w, size.client.width(), size.client.height());
        w->DispRXf(false);
        w->DispTXf(false);
        // These are asserts because the index choices below depend on the texts being exactly
        // these.
        ASSERT_EQ(w->GetRXString(), QStringLiteral("14200.0"));
        ASSERT_EQ(w->GetTXString(), QStringLiteral("14200.0"));
        const QColor lit = w->LedLitColor;
        for (const auto* digits : {&w->RXDigits, &w->TXDigits}) {
            const TDigitText* point = (*digits)[5];
            const int t = SegmentThickness((*digits)[4], lit);
            ASSERT_GE(t, 2) << "a lit segment of the 0 before the point";
            QRect bounds;
            const int pixels = LitPixels(point, lit, &bounds);
            const std::string where =
                std::to_string(size.client.width()) + "x" + std::to_string(size.client.height()) + " " +
                std::to_string(size.magnification) + "% " + point->objectName().toStdString();
            // If the thickness t is 3, at least 9 pixels must be lit, and the box must measure
            // between 3 and 9 on each side.
            EXPECT_GE(pixels, t * t) << where << ": about a segment's thickness squared, fully lit";
            EXPECT_GE(std::min(bounds.width(), bounds.height()), t) << where << ": as thick as a segment";
            EXPECT_LE(std::max(bounds.width(), bounds.height()), 3 * t) << where << ": a point, not a bar";
            // Requires at least one unlit pixel of margin on the left, right and bottom, so the
            // point is not clipped by its place.
            EXPECT_GT(bounds.left(), 0) << where << ": not cut off by its place";
            EXPECT_LT(bounds.right(), point->width() - 1) << where;
            EXPECT_LT(bounds.bottom(), point->height() - 1) << where;
            EXPECT_GT(bounds.top(), point->height() / 2) << where << ": at the foot of the place";
            // The place after the point shows the same "0" as index 4. Equal lit counts mean no
            // light from the point has reached it.
            EXPECT_EQ(LitPixels((*digits)[6], lit), LitPixels((*digits)[4], lit))
                << where << ": the point does not reach into the next place";
        }
    }
}

// SMTimer shows bars up to each level, sets both captions, then handles and clears the pending
// status events.
TEST_F(Displays, MetersAndStatusEvents) {
    w->Ops().SMeterLevel = 16;
    w->Ops().PMeterLevel = 7;
    w->SMTimer();
    for (int i = 1; i <= 20; ++i) {
        // The shapes are indexed 1 to 20, and bar i is hidden exactly when i is above the level.
        EXPECT_EQ(w->SMShapes[i]->isHidden(), i > 16) << i;
        EXPECT_EQ(w->PMShapes[i]->isHidden(), i > 7) << i;
    }
    EXPECT_EQ(w->SMLabel->text(), QStringLiteral("16 of 20 (S9+10)"));
    EXPECT_EQ(w->PMLabel->text(), QStringLiteral("7 of 20 (35%)"));
    EXPECT_TRUE(w->LogLines().isEmpty()) << "no events, no lines";

    // Level 99 is clamped to 20, so bar 20 shows.
    w->Ops().SMeterLevel = 99;  // out of range: all bars, no fault
    w->Ops().StatusEvents = QStringLiteral("xqz");
    w->SMTimer();
    EXPECT_FALSE(w->SMShapes[20]->isHidden());
    EXPECT_EQ(w->LogLines(), QStringList({QStringLiteral("SWR > 4."), QStringLiteral("Power reduced.")}));
    EXPECT_TRUE(w->Ops().HighSWR);
    EXPECT_TRUE(w->Ops().PowerReduced);
    // Events are consumed when handled, so the next tick does not log them again.
    EXPECT_TRUE(w->Ops().StatusEvents.isEmpty());

    w->Ops().StatusEvents = QStringLiteral("w>uvy");
    w->SMTimer();
    EXPECT_FALSE(w->Ops().HighSWR);
    EXPECT_FALSE(w->Ops().PowerReduced);
    // mid(2) skips the two lines logged from "xqz". Each of the five characters of "w>uvy" adds
    // one line, in order; the unrecognised '>' is reported as "Status: got >".
    EXPECT_EQ(w->LogLines().mid(2),
              QStringList({QStringLiteral("SWR < 4."), QStringLiteral("Status: got >"),
                           QStringLiteral("ATU8000 tuning successful."),
                           QStringLiteral("ATU8000 tuning erroneous."), QStringLiteral("Power normal.")}));
}

// Only while the transmitter is off does ClockTimer write the time into the TX places. Each tick
// toggles the separator between U+2294 and a space.
TEST_F(Displays, ClockShowsTheTimeWhileTheTransmitterIsOff) {
    PowerOnWithoutPort();
    w->trx().CurState.TXOn = false;
    const QDateTime local(QDate(2026, 3, 1), QTime(9, 5, 30), QTimeZone(3600));
    // A fixed clock at 09:05:30 in UTC+1 makes both the local and the UTC hour predictable.
    w->Now = [local] { return local; };
    w->MenuItem(QStringLiteral("MUSEUTC"))->setChecked(false);
    const QString cup(QChar(0x2294));
    w->ClockTimer();
    // places() decodes UTF-8, so the separator's UTF-8 bytes are spliced into the pattern. The
    // five characters are right-aligned in seven places.
    EXPECT_EQ(tx(), places(" | |0|9|" + cup.toUtf8() + "|0|5"));
    w->ClockTimer();
    EXPECT_EQ(tx(), places(" | |0|9| |0|5")) << "the separator blinks";

    w->MenuItem(QStringLiteral("MUSEUTC"))->setChecked(true);
    w->ClockTimer();
    // Ticks alternate, and this third tick shows the separator again.
    EXPECT_EQ(w->GetTXString(), QStringLiteral("08") + cup + QStringLiteral("05")) << "UTC is an hour behind";

    w->trx().CurState.TXOn = true;
    w->PutTXString(QStringLiteral("7050.0"));
    // The transmitter is on, so the tick leaves the frequency text as written.
    w->ClockTimer();
    EXPECT_EQ(w->GetTXString(), QStringLiteral("7050.0"))
        << "with the transmitter on the display is left alone";
}

// A trailing newline adds no line, inner blank lines are kept, and both "" and "\n" give one empty
// line.
TEST_F(Displays, MessageLog) {
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"one", {"one"}},   {"a\nb", {"a", "b"}}, {"a\n\nb", {"a", "", "b"}},
        {"abc\n", {"abc"}}, {"\n", {""}},         {"", {""}},
    };
    for (const auto& c : cases) {
        // Clears the log so each case starts empty.
        w->MSGDblClick();
        w->AddMessage(QString::fromLatin1(c.text));
        EXPECT_EQ(w->LogLines(), c.lines) << c.text;
    }

    w->MSGDblClick();
    w->AddMessage(QStringLiteral("first"));
    const int line = w->AppendLogLines(QStringLiteral("Please wait"));
    EXPECT_EQ(line, 1);
    w->AppendToLogLine(line, QStringLiteral("."));
    w->AppendToLogLine(line, QStringLiteral("."));
    w->AppendToLogLine(7, QStringLiteral("?"));  // no such line: nothing
    EXPECT_EQ(w->LogLines(), QStringList({QStringLiteral("first"), QStringLiteral("Please wait..")}));

    // A double click on the log clears it.
    w->EnableLog();
    w->show();
    QTest::mouseDClick(w->MSG->viewport(), Qt::LeftButton);
    EXPECT_TRUE(w->LogLines().isEmpty());
    w->AddMessage(QStringLiteral("after"));
    EXPECT_EQ(w->LogLines(), QStringList({QStringLiteral("after")}));
}

TEST_F(Displays, MessageLogKeepsTheNewestLinesAndItsLineNumbers) {
    const int cap = TMessageLog::MaxLines;
    w->AddMessage(QStringLiteral("before the clear"));
    w->MSGDblClick();
    for (int i = 0; i < cap - 2; ++i) w->AddMessage(QStringLiteral("line %1").arg(i));
    const int wait = w->AppendLogLines(QStringLiteral("Please wait"));
    EXPECT_EQ(wait, cap - 2);
    w->AppendToLogLine(wait, QStringLiteral("."));
    EXPECT_EQ(w->LogLines().size(), cap - 1);

    // One message of 300 lines goes 299 lines past the limit: the oldest 299 go.
    QStringList more;
    for (int i = 0; i < 300; ++i) more << QStringLiteral("more %1").arg(i);
    const int last = w->AppendLogLines(more.join(QLatin1Char('\n')));
    EXPECT_EQ(last, cap - 1 + 300 - 1) << "lines keep counting past the limit";
    w->AppendToLogLine(wait, QStringLiteral("."));
    QStringList lines = w->LogLines();
    ASSERT_EQ(lines.size(), cap);
    EXPECT_EQ(lines.front(), QStringLiteral("line 299"));
    // The wait line keeps its number cap-2 but now sits at index cap-2-299. For example, with a
    // cap of 1000 it is number 998 at index 699.
    EXPECT_EQ(lines.at(cap - 2 - 299), QStringLiteral("Please wait..")) << "the dot found its line";
    EXPECT_EQ(lines.back(), QStringLiteral("more 299"));

    // The last line returned keeps its dots while the lines before it are dropped.
    w->AddMessage(QStringLiteral("after"));
    w->AppendToLogLine(last, QStringLiteral("."));
    lines = w->LogLines();
    EXPECT_EQ(lines.front(), QStringLiteral("line 300"));
    EXPECT_EQ(lines.at(cap - 2), QStringLiteral("more 299."));
    EXPECT_EQ(lines.back(), QStringLiteral("after"));

    // Once its line has been dropped, a dot goes nowhere.
    for (int i = 0; i < cap; ++i) w->AddMessage(QStringLiteral("flood %1").arg(i));
    // Adding cap new lines has pushed out every earlier line, including the wait line, so
    // appending to it changes nothing.
    w->AppendToLogLine(wait, QStringLiteral("!"));
    lines = w->LogLines();
    ASSERT_EQ(lines.size(), cap);
    EXPECT_EQ(lines.front(), QStringLiteral("flood 0"));
    EXPECT_EQ(lines.back(), QStringLiteral("flood %1").arg(cap - 1));
    EXPECT_FALSE(lines.join(QString()).contains(QLatin1Char('!')));
}

}  // namespace
