#pragma once
// The entry machine driven headless in a small text notation, against the simulated
// unit: a row's set-up words, then its key tokens, then what the unit received, the
// entry state, the two displays and the log.
//
// Set-up words (before the radio is powered on): MIMMU (the transmitter follows at
// once), MCU920 (firmware 92.0), UTC / LOCAL ("Use UTC time"); after the power-on:
// RX=n / TX=n (CurState's frequencies, a channel as -n), TXOFF (the transmitter off),
// PROGSTEP=n (Hz), STATE=n (KeyState), CHAN=n:hz (the unit holds channel n on hz).
//
// Key tokens: RX TX RCL STO SCAN SETT ENTER TRANSMIT, "-" or "+/-" (the +/- key), 0..9 (the
// keypad's digits), menu:NAME (an item of "Other functions": MSETSTEP MSETBFO MSETOR
// MSETPR MSETGR MFILLBUF MTESTFMAUTO MTESTFMMAN MEXITCHAN), kb:KEY (a key of the PC
// keyboard: a letter or digit, Backspace, Delete, Enter, Up, Down, Minus, Plus, Period,
// Space, F5, KP0..KP9, KP+, KP-, KP.).

#include <QLocale>
#include <QStringList>

#include "OperationsFixture.h"

class EntryTest : public OperationsTest {
  public:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        OperationsTest::SetUp();
        ops().Entry().Now = [] { return QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC); };
    }

    // The set-up words before and after the power-on; the record and log cleared.
    void prepare(const QString& setup) {
        const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            if (w == QLatin1String("MIMMU")) program->config.radio.Transceiver = 2;
            if (w == QLatin1String("MCU920")) program->config.radio.MCU920 = true;
            if (w == QLatin1String("UTC")) program->config.MUSEUTC = true;
            if (w == QLatin1String("LOCAL")) program->config.MUSEUTC = false;
        }
        powerOn();
        for (const QString& w : words) {
            const QString value = w.section(QLatin1Char('='), 1);
            if (w.startsWith(QLatin1String("RX="))) trx().CurState.RXFreq = value.toInt();
            if (w.startsWith(QLatin1String("TX="))) trx().CurState.TXFreq = value.toInt();
            if (w == QLatin1String("TXOFF")) trx().CurState.TXOn = false;
            if (w.startsWith(QLatin1String("PROGSTEP="))) trx().CurState.ProgStep = value.toInt();
            if (w.startsWith(QLatin1String("STATE="))) trx().KeyState = value.toInt();
            if (w.startsWith(QLatin1String("CHAN="))) {
                const int n = value.section(QLatin1Char(':'), 0, 0).toInt();
                const int hz = value.section(QLatin1Char(':'), 1).toInt();
                sim.update([n, hz](cusim::UnitModel& m) {
                    m.channels[n] = cusim::UnitChannel{hz, hz, cusim::UnitMode::USB, cusim::UnitMode::USB};
                });
            }
        }
        sim.clearRecord();
        display.log.clear();
        display.calls.clear();
    }

    // One key token (see the top of this file).
    void press(const QString& token) {
        static const QHash<QString, PanelKey> keys = {
            {QStringLiteral("RX"), PanelKey::BRX},       {QStringLiteral("TX"), PanelKey::BTX},
            {QStringLiteral("RCL"), PanelKey::BRCL},     {QStringLiteral("STO"), PanelKey::BSTO},
            {QStringLiteral("SCAN"), PanelKey::BSCAN},   {QStringLiteral("SETT"), PanelKey::BSETT},
            {QStringLiteral("ENTER"), PanelKey::BENTER}, {QStringLiteral("-"), PanelKey::BMINUS},
            {QStringLiteral("+/-"), PanelKey::BMINUS},   {QStringLiteral("TRANSMIT"), PanelKey::BTRANS},
        };
        if (keys.contains(token)) {
            ops().Keys().Click(keys.value(token));
        } else if (token.size() == 1 && token.at(0).isDigit()) {
            ops().Keys().Click(static_cast<PanelKey>(static_cast<int>(PanelKey::BMINUS) + 1 + token.toInt()));
        } else if (token.startsWith(QLatin1String("menu:"))) {
            menu(token.mid(5));
        } else if (token.startsWith(QLatin1String("kb:"))) {
            const auto [key, modifiers] = qtKey(token.mid(3));
            ops().Keyboard().FormKeyDown(key, modifiers);
        } else {
            ADD_FAILURE() << "unknown key token " << token.toStdString();
        }
    }
    void pressAll(const QString& tokens) {
        for (const QString& t : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts)) press(t);
    }

    void menu(const QString& name) {
        EntryMachine& e = ops().Entry();
        static const QHash<QString, void (EntryMachine::*)()> items = {
            {QStringLiteral("MSETSTEP"), &EntryMachine::MSETSTEPClick},
            {QStringLiteral("MSETBFO"), &EntryMachine::MSETBFOClick},
            {QStringLiteral("MSETOR"), &EntryMachine::MSETORClick},
            {QStringLiteral("MSETPR"), &EntryMachine::MSETPRClick},
            {QStringLiteral("MSETGR"), &EntryMachine::MSETGRClick},
            {QStringLiteral("MFILLBUF"), &EntryMachine::MFILLBUFClick},
            {QStringLiteral("MTESTFMAUTO"), &EntryMachine::MTESTFMAUTOClick},
            {QStringLiteral("MTESTFMMAN"), &EntryMachine::MTESTFMMANClick},
            {QStringLiteral("MEXITCHAN"), &EntryMachine::MEXITCHANClick},
        };
        ASSERT_TRUE(items.contains(name)) << name.toStdString();
        (e.*items.value(name))();
    }

    // A key of the PC keyboard by name, as Qt delivers it.
    static std::pair<int, Qt::KeyboardModifiers> qtKey(const QString& name) {
        static const QHash<QString, int> named = {
            {QStringLiteral("Backspace"), Qt::Key_Backspace},
            {QStringLiteral("Delete"), Qt::Key_Delete},
            {QStringLiteral("Enter"), Qt::Key_Return},
            {QStringLiteral("Up"), Qt::Key_Up},
            {QStringLiteral("Down"), Qt::Key_Down},
            {QStringLiteral("Minus"), Qt::Key_Minus},
            {QStringLiteral("Plus"), Qt::Key_Plus},
            {QStringLiteral("Equal"), Qt::Key_Equal},
            {QStringLiteral("Period"), Qt::Key_Period},
            {QStringLiteral("Space"), Qt::Key_Space},
            {QStringLiteral("Tab"), Qt::Key_Tab},
            {QStringLiteral("Escape"), Qt::Key_Escape},
            {QStringLiteral("Insert"), Qt::Key_Insert},
            {QStringLiteral("F5"), Qt::Key_F5},
        };
        if (named.contains(name)) return {named.value(name), Qt::NoModifier};
        if (name.startsWith(QLatin1String("KP"))) {
            const QString k = name.mid(2);
            int key = Qt::Key_unknown;
            if (k.size() == 1 && k.at(0).isDigit()) key = Qt::Key_0 + k.toInt();
            if (k == QLatin1String("+")) key = Qt::Key_Plus;
            if (k == QLatin1String("-")) key = Qt::Key_Minus;
            if (k == QLatin1String(".")) key = Qt::Key_Period;
            if (k == QLatin1String("*")) key = Qt::Key_Asterisk;
            if (k == QLatin1String("/")) key = Qt::Key_Slash;
            if (k == QLatin1String("Enter")) key = Qt::Key_Enter;
            return {key, Qt::KeypadModifier};
        }
        if (name.size() == 1) return {name.at(0).toUpper().unicode(), Qt::NoModifier};
        ADD_FAILURE() << "unknown keyboard key " << name.toStdString();
        return {Qt::Key_unknown, Qt::NoModifier};
    }

    // Whether every line of `expected` appears in the log, in that order.
    ::testing::AssertionResult logHas(const QStringList& expected) const {
        qsizetype at = 0;
        for (const QString& line : expected) {
            while (at < display.log.size() && display.log.at(at) != line) ++at;
            if (at == display.log.size())
                return ::testing::AssertionFailure()
                       << "missing in order: \"" << line.toStdString() << "\"; log: \""
                       << display.log.join(QStringLiteral("|")).toStdString() << "\"";
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
};
