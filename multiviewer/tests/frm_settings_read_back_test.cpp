// The settings dialog's read-back, driven tick by tick against a device of the test's own: what
// goes out is read from the protocol log, the device's answers go through the real reply parser,
// and the send-and-wait of the preparing steps runs on a clock of the test's own.
#include "multiviewer/frm_settings_read_back.h"

#include "multiviewer/tests/io_test_support.h"
#include "testkit/qstring_printer.h"

#include <QMap>

#include <functional>

#include <gtest/gtest.h>

namespace {

/// What the read-back showed, in order.
class RecordingView : public SettingsReadView {
  public:
    void ShowState(const QString &text) override { states << text; }
    void ShowVersion(const QString &text) override { version = text; }
    void ShowPolledValue(SettingsParam param, const QString &reply) override {
        if (!reply.trimmed().isEmpty())
            shown[param] = reply;
    }
    void ShowInputSignal(const QString &text) override { inputSignal = text; }
    void ShowUserResolution() override {
        userResolutionShown = MAIN::g().gUserResH + "x" + MAIN::g().gUserResV;
    }
    void ReadBackDone() override { ++done; }
    void RestartReadBack() override {
        ++restarts;
        machine->Start(false);
    }

    SettingsReadBack *machine = nullptr;
    QStringList states;
    QString version;
    QMap<SettingsParam, QString> shown;
    QString inputSignal;
    QString userResolutionShown;
    int done = 0;
    int restarts = 0;
};

class SettingsReadBackTest : public IoTest::FreshIO {
  protected:
    void SetUp() override {
        FreshIO::SetUp();
        m_log = startLog();
        MAIN::g().gCommunicationType = 99; // a link that sends nothing: the test is the device
        basPOLLTIMER::state().pause = [this](int milliseconds) {
            m_pauses << milliseconds;
            answer();
        };
        view.machine = &machine;
        machine.OutputPrefix = "OUT2 ";
        MAIN::g().gCurOutput = 2;
        // Everything a model can have, so that nothing is skipped unless a test says so.
        MAIN::DeviceModel &m = model();
        m.InputSignalDetection = 1;
        m.AudioSelectLR = 1;
        m.AutoSwitchSupport = 1;
        m.Alt4KSupport = 1;
        m.RS232Support = 1;
        m.Outputs[2].HDBaseT = "L";
        m.Resolutions = QStringList{"", "1920x1080p60", "USER"};
        m.UserResolutionSupport = 1;
        m.VersionQuery = "VERSION|OUT% VERSION";
        machine.InputPrefix = "IN1 ";
        values = {
            {"VERSION", "V1.2"},
            {"OUT2 VERSION", "O3.4"},
            {"IN1 AUDIO-SRC", "L/R"},
            {"IN1 IN RESOLUTION", "1920x1080p60"},
            {"AUTO SWITCH", "OFF"},
            {"OUT2 RESOLUTION", "1920x1080p60"},
            {"OUT2 RESO-USER", "1280 720"},
            {"OUT2 VKA", "BLUESCREEN"},
            {"OUT 4K-AUTO", "ON"},
            {"OUT2 HDCP", "FORCE-1.4"},
            {"LONG-REACH", "ON"},
            {"RS232-PER", "KVM"},
            {"OUT2 ROTATION", "90"},
            {"OUT2 ITC", "OFF"},
        };
    }

    /// The device: every new "GET x" the values table knows is answered "x value"; a set is
    /// echoed without its "SET ".  Nothing while silent.
    void answer() {
        for (const QString &command : newCommands()) {
            sent << command;
            if (silent)
                continue;
            const QString request = command.mid(4);
            if (command.startsWith("SET "))
                IO::ParseReceived(request + "\r");
            else if (values.contains(request))
                IO::ParseReceived(request + " " + values.value(request) + "\r");
        }
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            machine.Tick(view);
            answer();
        }
    }
    /// Ticks until the read-back is idle again; the number of ticks it took.
    int readBack() {
        int ticks = 0;
        do {
            tick();
            ++ticks;
        } while (machine.ReadStep != SettingsReadBack::kIdle && ticks < 500);
        return ticks;
    }

    /// The requests sent ("GET " and "SET " lines) since the last look.
    QStringList newCommands() {
        const QStringList lines = IoTest::logTexts(m_log);
        QStringList commands;
        for (qsizetype i = m_seen; i < lines.size(); ++i) {
            if (lines.at(i).startsWith("GET ") || lines.at(i).startsWith("SET "))
                commands << lines.at(i);
        }
        m_seen = lines.size();
        return commands;
    }

    SettingsReadBack machine;
    RecordingView view;
    QMap<QString, QString> values;
    bool silent = false;
    QStringList sent;
    QList<int> m_pauses;

  private:
    QString m_log;
    qsizetype m_seen = 0;
};

TEST_F(SettingsReadBackTest, AFullReadBackAsksEveryParameterOfTheSelectedPortsInOrderAndShowsTheReplies) {
    machine.Start(false);
    readBack();
    EXPECT_EQ(sent,
              (QStringList{"SET OUT2 MULTIVIEW SINGLE",
                           "GET VERSION",
                           "GET OUT2 VERSION",
                           "GET IN1 AUDIO-SRC",
                           "GET IN1 IN RESOLUTION",
                           "GET AUTO SWITCH",
                           "GET OUT2 RESOLUTION",
                           "GET OUT2 VKA",
                           "GET OUT 4K-AUTO",
                           "GET OUT2 HDCP",
                           "GET LONG-REACH",
                           "GET RS232-PER",
                           "GET OUT2 ROTATION",
                           "GET OUT2 ITC"}));
    EXPECT_EQ(view.version, "V1.2    O3.4");
    EXPECT_EQ(view.inputSignal, QString::fromUtf8("Разрешение: 1920x1080p60"));
    const QMap<SettingsParam, QString> expected{{SettingsParam::AudioEmb, "L/R"},
                                                {SettingsParam::AutoSwitch, "OFF"},
                                                {SettingsParam::Resolution, "1920x1080p60"},
                                                {SettingsParam::VKA, "BLUESCREEN"},
                                                {SettingsParam::Auto4K, "ON"},
                                                {SettingsParam::HDCP, "FORCE-1.4"},
                                                {SettingsParam::HDBT, "ON"},
                                                {SettingsParam::RS232, "KVM"},
                                                {SettingsParam::Rotation, "90"},
                                                {SettingsParam::ITC, "OFF"}};
    EXPECT_EQ(view.shown, expected);
    EXPECT_EQ(view.done, 1);
    EXPECT_EQ(view.states.last(), QString::fromUtf8("Параметры считаны"));
    EXPECT_GT(machine.DevicePrepared, 0);

    // Once the device has answered the full-screen command, a new read-back does not send it again.
    sent.clear();
    machine.Start(false);
    readBack();
    EXPECT_EQ(sent.first(), "GET VERSION");
}

TEST_F(SettingsReadBackTest, AParameterTheModelLacksIsNeitherAskedNorShown) {
    struct Case {
        const char *lacking;
        std::function<void(MAIN::DeviceModel &)> remove;
        const char *request;
        SettingsParam param;
    };
    const Case cases[] = {
        {"audio source",
         [](MAIN::DeviceModel &m) { m.AudioSelectLR = 0; },
         "GET IN1 AUDIO-SRC",
         SettingsParam::AudioEmb},
        {"auto switching",
         [](MAIN::DeviceModel &m) { m.AutoSwitchSupport = 0; },
         "GET AUTO SWITCH",
         SettingsParam::AutoSwitch},
        {"4K detection",
         [](MAIN::DeviceModel &m) { m.Alt4KSupport = 0; },
         "GET OUT 4K-AUTO",
         SettingsParam::Auto4K},
        {"long reach",
         [](MAIN::DeviceModel &m) { m.Outputs[2].HDBaseT = "N"; },
         "GET LONG-REACH",
         SettingsParam::HDBT},
        {"RS-232", [](MAIN::DeviceModel &m) { m.RS232Support = 0; }, "GET RS232-PER", SettingsParam::RS232},
        {"rotation",
         [](MAIN::DeviceModel &m) { m.OutputRotations = QStringList{""}; },
         "GET OUT2 ROTATION",
         SettingsParam::Rotation},
    };
    machine.Start(false);
    readBack();
    machine.Start(false);
    const int fullTicks = readBack(); // the second read-back: no preparing command any more
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lacking);
        const MAIN::DeviceModel saved = model();
        c.remove(model());
        sent.clear();
        view.shown.clear();
        machine.Start(false);
        const int ticks = readBack();
        EXPECT_FALSE(sent.contains(c.request));
        EXPECT_FALSE(view.shown.contains(c.param));
        EXPECT_EQ(sent.size(), 12);  // every other request still goes out
        EXPECT_EQ(ticks, fullTicks); // a skip takes the tick its request would have taken
        model() = saved;
    }
}

TEST_F(SettingsReadBackTest, AModelWithoutVersionQueriesGoesStraightToTheParameters) {
    model().VersionQuery = "";
    machine.Start(false);
    readBack();
    EXPECT_EQ(sent.at(1), "GET IN1 AUDIO-SRC");
    EXPECT_EQ(view.version, "");
}

TEST_F(SettingsReadBackTest, TheUserResolutionIsReadOnlyWhenTheOutputRunsOnIt) {
    values["OUT2 RESOLUTION"] = "USER";
    machine.Start(false);
    readBack();
    EXPECT_TRUE(sent.contains("GET OUT2 RESO-USER"));
    EXPECT_EQ(view.userResolutionShown, "1280x720");

    // Not on a model without "USER", even when the output reports it.
    model().Resolutions = QStringList{"", "1920x1080p60"};
    model().UserResolutionSupport = 0;
    sent.clear();
    machine.Start(false);
    readBack();
    EXPECT_FALSE(sent.contains("GET OUT2 RESO-USER"));
    EXPECT_EQ(view.done, 2);
}

TEST_F(SettingsReadBackTest, AnUnansweredUserResolutionIsRestoredAndAnEmptyOneDoesNotStopTheReadBack) {
    values["OUT2 RESOLUTION"] = "USER";
    values.remove("OUT2 RESO-USER");
    MAIN::g().gUserResH = "1600";
    MAIN::g().gUserResV = "900";
    machine.Start(false);
    while (machine.ReadStep < SettingsReadBack::kNoAnswer)
        tick();
    EXPECT_EQ(sent.last(), "GET OUT2 RESO-USER");
    EXPECT_EQ(MAIN::g().gUserResH, "1600");
    EXPECT_EQ(MAIN::g().gUserResV, "900");

    // A restart while the request waits restores them too.
    machine.Start(false);
    while (sent.last() != "GET OUT2 RESO-USER" || machine.ReadStep != 11)
        tick();
    EXPECT_EQ(MAIN::g().gUserResV, "");
    machine.Start(false);
    EXPECT_EQ(MAIN::g().gUserResH, "1600");
    EXPECT_EQ(MAIN::g().gUserResV, "900");

    // Stored values lost earlier do not make an output on another resolution wait for them.
    values["OUT2 RESOLUTION"] = "1920x1080p60";
    MAIN::g().gUserResH.clear();
    MAIN::g().gUserResV.clear();
    const int doneBefore = view.done;
    readBack();
    EXPECT_EQ(view.done, doneBefore + 1);
    EXPECT_EQ(view.restarts, 0);
}

TEST_F(SettingsReadBackTest, ASilentDeviceIsAskedAgainAfterTheNoAnswerPhase) {
    model().InputSignalDetection = 0; // the input is switched through as well
    machine.InputPrefix = "";
    silent = true;
    machine.Start(false);
    tick(); // step 1: the full-screen command, waited for 50 passes
    EXPECT_EQ(view.states.last(), QString::fromUtf8("Переход в полноэкранный режим"));
    EXPECT_EQ(sent, QStringList{"SET OUT2 MULTIVIEW SINGLE"});
    QList<int> budget{0};
    budget.append(QList<int>(49, 100));
    EXPECT_EQ(m_pauses, budget);
    EXPECT_EQ(machine.DevicePrepared, 0);
    m_pauses.clear();
    tick(); // step 2: the input, another 50 passes
    EXPECT_EQ(view.states.last(), QString::fromUtf8("Переключение входа"));
    EXPECT_EQ(sent.last(), "SET IN SOURCE HDMI1");
    EXPECT_EQ(m_pauses, budget);
    tick(2); // step 3, then the first version query
    EXPECT_EQ(sent.last(), "GET VERSION");
    tick(29);
    EXPECT_LT(machine.ReadStep, SettingsReadBack::kNoAnswer);
    tick(); // the 30th tick without answer
    EXPECT_EQ(machine.ReadStep, SettingsReadBack::kNoAnswer);
    tick(10);
    EXPECT_EQ(view.restarts, 0);
    EXPECT_TRUE(view.states.last().startsWith(QString::fromUtf8("Ошибка чтения параметров")));
    EXPECT_TRUE(view.states.last().endsWith("\r\nGET VERSION")) << "names the request left unanswered";
    tick(); // the eleventh tick of the message starts over
    EXPECT_EQ(view.restarts, 1);
    EXPECT_EQ(machine.ReadStep, 1);
    sent.clear();
    tick();
    EXPECT_EQ(sent, QStringList{"SET OUT2 MULTIVIEW SINGLE"}); // the preparing command again
}

TEST_F(SettingsReadBackTest, APreparingCommandStopsWaitingAtItsAnswerAndTicksInsideTheWaitDoNothing) {
    int passes = 0;
    basPOLLTIMER::state().pause = [this, &passes](int) {
        if (++passes == 30) {
            IO::ParseReceived("OUT2 MULTIVIEW SINGLE\r");
            return;
        }
        const int step = machine.ReadStep;
        machine.Tick(view); // a timer tick falling due inside the wait
        EXPECT_EQ(machine.ReadStep, step);
    };
    machine.Start(false);
    tick();
    EXPECT_EQ(passes, 30);
    EXPECT_EQ(machine.DevicePrepared, QString("SINGLE").size());
    EXPECT_EQ(machine.ReadStep, 2);
}

TEST_F(SettingsReadBackTest, AfterAnApplyTheDeviceGetsASecondBeforeAnythingIsAsked) {
    machine.Start(false);
    readBack();
    sent.clear();
    machine.Start(true);
    tick(SettingsReadBack::kApplyPauseTicks);
    EXPECT_TRUE(sent.isEmpty());
    tick(4); // steps 1 to 3 take a tick each, the fourth asks
    EXPECT_EQ(sent, QStringList{"GET VERSION"});
}

TEST_F(SettingsReadBackTest, AnInputWithoutSignalIsShownAsSuch) {
    for (const char *reply : {"NO SIGNAL", "no"}) {
        values["IN1 IN RESOLUTION"] = reply;
        machine.Start(false);
        readBack();
        EXPECT_EQ(view.inputSignal, QString::fromUtf8("Нет сигнала")) << reply;
    }
}

} // namespace
