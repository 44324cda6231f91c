/*
 * Checks how serial port entries become a numbered port list, and the registry-style reads that
 * such entries come from. The first test feeds name and text pairs straight to AddPort. The others
 * pin ports through an environment variable, then let ListComPorts or EnumValues collect them.
 * Results land in state shared by the whole process, so a test resets or refills it before
 * looking. In both lists element 0 is a placeholder and real entries start at 1.
 */
#include "common/com_port_detect.h"
#include "common/windows_registry.h"

#include "platform/serial_port_list.h"
#include "testkit/pty_pair.h"

#include <gtest/gtest.h>

namespace {

using Windows_Registry::RootKey;

// Pins ports through the environment for one test and puts the old value back.
class PinnedPorts {
  public:
    // The old value is read in the initializer list, before the body overwrites the variable.
    explicit PinnedPorts(const QString &pinList) : m_old(qgetenv(SerialPortList::kPinsVariable)) {
        qputenv(SerialPortList::kPinsVariable, pinList.toLocal8Bit());
    }
    ~PinnedPorts() { qputenv(SerialPortList::kPinsVariable, m_old); }

  private:
    QByteArray m_old;
};

// One AddPort call and its outcome; number doubles as the expected return value, since 0 means the
// call must give false.
struct PortCase {
    const char *name;
    const char *text;
    qint32 number; // 0: not listed
    const char *device;
};

TEST(COMPortDetect, ValuesNamingComOneToSixtyThreeAreListedWithTheirDevice) {
    const PortCase cases[] = {
        {"\\Device\\Serial0", "COM3", 3, "Serial0"},
        {"\\Device\\VCP0", "com12", 12, "VCP0"},
        {"\\Device\\Serial1", "COM63", 63, "Serial1"},
        {"Bus:Port:7", "COM7", 7, "Port:7"},
        {"PlainName", "COM8", 8, "PlainName"},
        {"\\Device\\Serial2", "COM0", 0, ""},
        {"\\Device\\Serial3", "COM64", 0, ""},
        {"\\Device\\Serial4", "COM255", 0, ""},
        {"\\Device\\Serial5", "COM", 0, ""},
        {"\\Device\\Virtual", "CNCA0", 0, ""},
        {"\\Device\\Serial6", "", 0, ""},
    };
    COMPortDetect::ResetState();
    for (const PortCase &c : cases) {
        // The size is taken before the call so that last() is examined just when an element was
        // really added. A missing addition is still caught by the final count.
        const qsizetype before = COMPortDetect::state().gComPortList.size();
        EXPECT_EQ(COMPortDetect::AddPort(c.name, c.text), c.number != 0) << c.text;
        if (c.number != 0 && COMPortDetect::state().gComPortList.size() == before + 1) {
            EXPECT_EQ(COMPortDetect::state().gComPortList.last().Number, c.number);
            EXPECT_EQ(COMPortDetect::state().gComPortList.last().Device, c.device);
        }
    }
    EXPECT_EQ(COMPortDetect::state().gComPortList.size(), 6); // element 0 and five ports
}

TEST(COMPortDetect, PinnedPseudoTerminalIsListedAsPortFiveWithItsDeviceName) {
    PtyPair pty;
    ASSERT_TRUE(pty.isOpen());
    // 63 is the highest number taken and 64 the first refused, so the pins straddle the limit.
    PinnedPorts pins("COM5=" + pty.slavePath() + ",COM63=/dev/null,COM64=/dev/zero");
    COMPortDetect::ListComPorts();
    const auto &list = COMPortDetect::state().gComPortList;
    // Element 0 plus ports 5 and 63 make three. The fatal check guards the indexing below.
    ASSERT_GE(list.size(), 3);
    EXPECT_EQ(list[0].Number, 0);
    QMap<qint32, QString> byNumber;
    for (qsizetype i = 1; i < list.size(); ++i)
        byNumber.insert(list[i].Number, list[i].Device);
    // mid(5) cuts the five characters of "/dev/", so "/dev/pts/3" is expected as "pts/3".
    EXPECT_EQ(byNumber.value(5), pty.slavePath().mid(5)); // "pts/N"
    EXPECT_EQ(byNumber.value(63), "null");
    EXPECT_FALSE(byNumber.contains(64));
}

TEST(WindowsRegistry, SerialCommKeyListsPortsAndStringsLoseOnlyTheirNul) {
    PinnedPorts pins("COM5=/dev/null");
    // The lower-case spelling must find the key too, as registry paths ignore case.
    EXPECT_EQ(Windows_Registry::EnumValues(RootKey::LocalMachine, "hardware\\devicemap\\serialcomm"), 0);
    EXPECT_TRUE(Windows_Registry::state().gRegValueNames.contains("\\Device\\null"));
    EXPECT_EQ(Windows_Registry::state().gRegValueNames[0], "");

    EXPECT_EQ(Windows_Registry::ReadValue(
                  RootKey::LocalMachine, Windows_Registry::kSerialCommKey, "\\Device\\null"),
              "COM5");
    Windows_Registry::KeyHandle key = 0;
    ASSERT_EQ(Windows_Registry::OpenKey(RootKey::LocalMachine, Windows_Registry::kSerialCommKey, key), 0);
    // The 7 is a marker: success must replace it, while the failed query below must leave it as it
    // is.
    QVariant raw = 7;
    EXPECT_EQ(Windows_Registry::QueryValue(key, "\\Device\\null", raw), 0);
    // QueryValue hands over the stored string with its closing NUL; ReadValue above gives the same
    // value without it.
    EXPECT_EQ(raw.toString(), QString("COM5") + QChar(u'\0'));
    raw = 7;
    EXPECT_EQ(Windows_Registry::QueryValue(key, "\\Device\\none", raw), Windows_Registry::kErrorFileNotFound);
    EXPECT_EQ(raw, QVariant(7));
    Windows_Registry::CloseKey(key);
    EXPECT_EQ(Windows_Registry::QueryValue(key, "\\Device\\null", raw),
              Windows_Registry::kErrorInvalidHandle);

    // The last character goes whatever it is, so "COM5" becomes "COM". Callers must pass text that
    // still has its NUL.
    EXPECT_EQ(Windows_Registry::StripNul("COM5"), "COM");
    EXPECT_EQ(Windows_Registry::StripNul(""), "");
}

TEST(WindowsRegistry, MissingKeysGiveAnErrorAndEmptyLists) {
    EXPECT_EQ(Windows_Registry::EnumValues(RootKey::LocalMachine, "SOFTWARE\\Nothing"),
              Windows_Registry::kErrorFileNotFound);
    EXPECT_EQ(Windows_Registry::state().gRegValueNames, QStringList{""});
    // The same path under another root is a different key, and is not found.
    EXPECT_EQ(Windows_Registry::EnumValues(RootKey::CurrentUser, Windows_Registry::kSerialCommKey),
              Windows_Registry::kErrorFileNotFound);
    EXPECT_EQ(Windows_Registry::ReadValue(RootKey::LocalMachine, "SOFTWARE\\Nothing", "x"), "");
}

} // namespace
