#pragma once
// A fresh program state for the tests of the device link, the reply parser and the simulator: the
// message catalogue with its default texts, and one device model selected, "Test-44": four
// outputs, four inputs with the codes HDMI1..HDMI4, two microphones, rotations 0/90/180/270 and
// video walls.
#include "multiviewer/bas_polltimer.h"
#include "multiviewer/io.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_messages.h"
#include "multiviewer/main_models.h"

#include "common/bas_tongue.h"
#include "common/common_state.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace IoTest {

inline constexpr int kOutputs = 4;
inline constexpr int kInputs = 4;

inline MAIN::DeviceModel testModel() {
    MAIN::DeviceModel m;
    MAIN::DefaultModel(m, 0);
    m.Name = QStringLiteral("Test-44");
    m.Id = 2;
    m.Outputs = QList<MAIN::ModelOutput>(kOutputs + 1);
    MAIN::ResetOutputs(m);
    m.DefaultInputNames = QStringList{"", "Camera 1", "Camera 2", "Laptop", "Player"};
    m.InputCodes = QStringList{"", "HDMI1", "HDMI2", "HDMI3", "HDMI4"};
    m.MicsNumber = 2;
    m.MicVolume = QList<int>{0, 25, 25};
    m.MicOn = QList<int>{0, 0, 0};
    m.OutputRotations = QStringList{"", "0", "90", "180", "270"};
    m.VideoWallSupport = 1;
    m.VersionQuery = QStringLiteral("VERSION|VERSION2");
    return m;
}

/// The lines of a protocol log (each ended by CR LF) without their time stamps.
inline QStringList logTexts(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    texts.removeLast(); // after the last line end
    for (QString &text : texts)
        text.remove(0, 20); // "YYYY-MM-DD HH:MM:SS "
    return texts;
}

class FreshIO : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetCommonState();
        MAIN::ResetGlobals();
        MAIN::InitMessages();
        MAIN::g().gModels.append(testModel());
        MAIN::g().gCurModel = 1;
        IO::ResetState();
        basPOLLTIMER::ResetState();
    }

    void TearDown() override {
        IO::ResetState();
        basPOLLTIMER::ResetState();
        MAIN::ResetGlobals();
        basTONGUE::ResetState();
    }

    static MAIN::DeviceModel &model() { return MAIN::CurrentModel(); }
    static IO::State &io() { return IO::state(); }

    /// Turns the protocol log on, into a file of the test's own.
    QString startLog() {
        EXPECT_TRUE(m_folder.isValid());
        MAIN::g().gLogPath = m_folder.path() + QStringLiteral("/protocol.log");
        return MAIN::g().gLogPath;
    }

    QTemporaryDir m_folder;
};

} // namespace IoTest
