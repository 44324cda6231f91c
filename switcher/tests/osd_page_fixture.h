/*
 * Surrounds the OSD page model with plain fields: a test sets a field to steer what the page is
 * told, and reads others to see what the page asked, showed or logged. Frames and busy counters
 * land in the recorder, stored settings in osd, and the page works on both in place. Fields and
 * port tables are prepared first, then make() builds the page around them. The seams that capture
 * the fixture look at its fields on each call, so those answers can still change later.
 */
#pragma once
// The OSD page model over a recorded command queue, an injected clock and recorded seams: what a
// test of the page's replies, commands and sequences starts from.
#include "command_recorder.h"
#include "switcher/osd/osd_page_model.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// The seams capture this and the page holds pointers into the members, so a fixture must stay at
// its address once make() has run.
struct OsdPageFixture {
    CommandRecorder recorder;
    OsdSettings osd;
    bool identified = true;
    bool loopRunning = false;
    bool advanced = false;
    int queueClears = 0;
    int waitingBoxesClosed = 0;
    QStringList boxes;
    // Month, day, hour and minute are all below ten, so missing zero padding shows in a formatted
    // sample.
    QDateTime now{QDate(2024, 3, 7), QTime(9, 5, 30)};
    // Copied into the seams by make(), as is modeNames, so setting either one afterwards does not
    // reach the page. capable is looked up at each call and can be replaced at any time.
    std::function<QString(bool, int)> portName;
    /// Which output boards show an OSD: here board types 3 to 7, but model 9.
    std::function<bool(int, int)> capable = [](int boardType, int boardModel) {
        return boardType >= 3 && boardType <= 7 && boardModel != 9;
    };
    std::function<QStringList()> modeNames;
    // What the page reaches outside itself.
    bool gateOpen = true;
    // Counts refused requests as well as granted ones.
    int gateAsked = 0;
    QStringList modeDialogs;                   ///< "save 3" / "load 3"
    QStringList fileAnswers;                   ///< taken in order; empty: cancelled
    QList<bool> fileDialogsOpened;             ///< open (true) or save, per file dialog
    std::optional<std::uint32_t> colourAnswer; ///< nullopt: cancelled
    QList<std::uint32_t> coloursOffered;
    QStringList logged;
    int clockRestarts = 0;
    bool controlHeld = false;
    QStringList warnings;
    QStringList waitingBoxes;
    QString language = QStringLiteral("English");
    // As the last member it is destroyed first, while the settings, counters and language it uses
    // still exist.
    std::unique_ptr<OsdPageModel> page;

    // Gives the output records type 7, model 2, which the default capable accepts, so a test only
    // edits the outputs it wants refused.
    explicit OsdPageFixture(int outputs = 8, int inputs = 8) {
        recorder.tables.gi_OutputNum = outputs;
        recorder.tables.gi_InputNum = inputs;
        recorder.tables.AllocPortTables();
        for (OutputPortRecord &record : recorder.tables.outputRecords) {
            record.boardType = 7;
            record.boardModel = 2;
        }
    }

    // A second call replaces the page and leaves the earlier reference dangling.
    OsdPageModel &make() {
        OsdPageSeams s;
        PortTables &tables = recorder.tables;
        s.OutputCount = [&tables] { return tables.gi_OutputNum; };
        s.InputCount = [&tables] { return tables.gi_InputNum; };
        s.PortName = portName;
        s.ModeNames = modeNames;
        s.OutputCapable = [this](int output) {
            // A missing record counts as not capable, and capable is not asked.
            const OutputPortRecord *record = recorder.tables.output(output);
            return record && capable(record->boardType, record->boardModel);
        };
        s.DeviceIdentified = [this] { return identified; };
        s.LoopRunning = [this] { return loopRunning; };
        s.AdvancedMode = [this] { return advanced; };
        s.Now = [this] { return now; };
        s.ClearSerialTxQueue = [this] { ++queueClears; };
        s.InformationBox = [this](const QString &text, const QString &caption) {
            boxes << caption + u'|' + text;
        };
        s.CloseWaitingBox = [this] { ++waitingBoxesClosed; };
        s.ShowWaitingBox = [this](const QString &text) { waitingBoxes << text; };
        s.WarningBox = [this](const QString &text, const QString &caption) {
            warnings << caption + u'|' + text;
        };
        s.BusyGate = [this] {
            ++gateAsked;
            return gateOpen;
        };
        s.ShowOsdModeDialog = [this](bool save, int port) {
            modeDialogs << QStringLiteral("%1 %2").arg(save ? "save" : "load").arg(port);
        };
        // Serves both file seams. An empty string means cancelled, and the check also keeps
        // takeFirst() off an empty list.
        const auto chooseFile = [this](bool open) {
            fileDialogsOpened << open;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        };
        s.ChooseOsdConfigFile = chooseFile;
        s.ChooseFlashDataFile = chooseFile;
        s.ChooseColour = [this](std::uint32_t &colour) {
            // The offered colour is noted before it is overwritten; on cancel it stays as the page
            // passed it.
            coloursOffered << colour;
            if (!colourAnswer)
                return false;
            colour = *colourAnswer;
            return true;
        };
        s.LogReceived = [this](const QString &text) { logged << text; };
        s.RestartClock = [this] { ++clockRestarts; };
        s.ControlKeyHeld = [this] { return controlHeld; };
        s.currentLanguage = &language;
        s.busyTicks = &recorder.state.gi_OsdBusyTicks;
        s.timeSyncCount = &recorder.state.gi_OsdTimeSyncCount;
        s.commands = &recorder.commands;
        page = std::make_unique<OsdPageModel>(osd, s);
        return *page;
    }

    /// The ids of the enabled controls (glyph editors left out).
    QList<int> enabledIds() const {
        // Needs make() to have run, since page is null before that.
        QList<int> ids;
        for (const auto &[id, control] : page->controls())
            if (control.enabled && control.kind != OsdControlKind::GlyphEditor)
                ids << id;
        return ids;
    }
};

/// With a folder for the files a test imports and exports.
struct OsdFileFixture : OsdPageFixture {
    // The folder and its files are removed together with the fixture.
    QTemporaryDir folder;
    QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
};
