// The Network Settings page offscreen: what it shows of a module's record, what its buttons send,
// and its hints.  The last test drives it across the network lab against the fake module.
#include "discovery_lab.h"
#include "link_test_support.h"
#include "platform/dialogs.h"
#include "platform/ip_address_edit.h"
#include "switcher/network/device_list_binding.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using Page = NetworkSettingsPage;

namespace {

const MacAddress kMac{0x00, 0x1C, 0xC2, 0x10, 0x20, 0x30};

// Builds the 36-byte answer a module gives to a search, with its address and MAC taken from the
// arguments and kMac. A test hands it straight to HandleModuleReply, so a device can be found
// without a network.
QByteArray SearchReply(std::uint32_t ip) {
    QByteArray d(36, '\0');
    // The buffer starts as zeros, so the bytes not set below stay 0 and add nothing to the
    // checksum.
    d[0] = '\xFF';
    d[1] = '$';
    // The address goes in high byte first: 0x0A4D0002 puts 0A 4D 00 02 into bytes 5 to 8, which
    // the page shows as 10.77.0.2.
    for (int i = 0; i < 4; ++i)
        d[5 + i] = char(ip >> (24 - 8 * i));
    for (int i = 0; i < 6; ++i)
        d[9 + i] = char(kMac[std::size_t(i)]);
    // Four bytes replace four bytes, so the length stays 36 and the checksum keeps its place at
    // index 35.
    d.replace(19, 4, "HALL");
    unsigned sum = 0;
    for (int i = 0; i < 35; ++i)
        sum += std::uint8_t(d[i]);
    // The last byte makes all 36 bytes add up to a multiple of 256. A sum of 0x5A3 over the first
    // 35 gives 0x100 - 0xA3 = 0x5D; a low byte of 0 gives 0x100, which the cast cuts back to 0. A
    // change to the fields above must stay before the summing loop.
    d[35] = char(0x100 - (sum & 0xFF));
    return d;
}

// A settings reply: static 10.77.0.2, login "qorvu" / "12345", profiles as given.
QByteArray SettingsReply(const QList<SocketProfile> &profiles) {
    // The MAC is the same kMac that SearchReply sends, so both replies describe one device.
    ModuleRecord r;
    r.setIpMode(ModuleRecord::kStaticIp);
    r.setUpnpPort(1900);
    r.setHttpPort(80);
    r.setStaticIp(0x0A4D0002);
    r.setSubnetMask(0xFFFFFF00);
    r.setGateway(0x0A4D00FE);
    r.setDeviceName("HALL-1");
    r.setDeviceId(7);
    r.setMac(kMac);
    SetRecordCredentials(r, {CredentialField(u"qorvu"), CredentialField(u"12345")});
    // The record comes first and the profiles follow in list order, so a position in the list is
    // the number of the port button that selects the profile.
    QByteArray reply = r.toByteArray();
    for (const SocketProfile &p : profiles)
        reply += p.toByteArray();
    return reply;
}

// Only the baud rate and the work mode differ between the tests' profiles. The two ports are fixed
// at different values so that a test can tell which of them ended up where, as the endpoint test
// does with 5000 and 5001.
SocketProfile Profile(std::uint32_t baud, int workMode) {
    SocketProfile p;
    p.setBaudRate(baud);
    p.setDataBits(8);
    p.setParity(1);
    p.setStopBits(1);
    p.setFlowControl(1);
    p.setDevicePort(5000);
    p.setPcPort(5001);
    p.setWorkMode(std::uint8_t(workMode));
    p.setTcpServer(0x81);
    return p;
}

// The dialogs object keeps every request of the test, oldest first. A second call therefore
// returns the earlier prompts again, and a test that wants just the newest one takes last().
QStringList Prompts(const Forms::ScriptedDialogs &dialogs) {
    QStringList prompts;
    for (const Forms::DialogRequest &r : dialogs.requests())
        prompts << r.prompt;
    return prompts;
}

// What the page asks of the rest of the program, recorded.
struct Program {
    // Starts as connected, so a test has to set it to false to see the page refuse a search over
    // RS232.
    bool linkConnected = true;
    int ctrlMode = 0;
    int moduleSettingsRequests = 0;
    QList<QByteArray> atCommands;
    QList<QUrl> opened;

    // The lambdas hold a pointer to this Program, so it must stay in place and outlive the page
    // that receives them. They read the fields at call time, which lets a test change ctrlMode or
    // linkConnected after the page is built.
    Page::Seams seams() {
        Page::Seams s;
        s.deviceLinkConnected = [this] { return linkConnected; };
        // The comma operator records the call first and then yields true, so the page sees its
        // request as accepted. The AT command and web address seams below work in the same way.
        s.requestModuleSettings = [this] { return ++moduleSettingsRequests, true; };
        s.sendModuleAtCommand = [this](const QByteArray &text) { return atCommands << text, true; };
        s.ctrlMode = [this] { return ctrlMode; };
        s.openWebAddress = [this](const QUrl &url) { return opened << url, true; };
        return s;
    }
};

} // namespace

// Puts a page on top of a real NetworkModule, with recorded dialogs and a recorded Program around
// it. Tests feed reply bytes or a settings report into the module, click or edit through the
// page's control ids, and then look at the controls, the module's record and what was recorded.
class NetworkSettingsPageTest : public ::testing::Test {
  protected:
    NetworkSettingsPageTest() {
        // Nothing here may reach a network: the module link finds no interface to open on.
        module.link().setInterfaceList([] { return QList<IpAddress>(); });
        // QTest aims a click at the middle of the button, so the page gets a size and is shown
        // before a test clicks on it.
        page.resize(1000, 520);
        page.show();
    }
    // The cast gives null when the id belongs to another kind of control, and the tests use the
    // result without a check, so the id has to fit the helper.
    QLineEdit *edit(int id) { return qobject_cast<QLineEdit *>(page.control(id)); }
    QComboBox *combo(int id) { return qobject_cast<QComboBox *>(page.control(id)); }
    // The port buttons have consecutive ids, so port k is IDC_PORT0 + k.
    QRadioButton *port(int k) { return qobject_cast<QRadioButton *>(page.control(Page::IDC_PORT0 + k)); }
    // A real mouse event rather than a direct call to a slot, so a disabled button stays silent
    // just as it would for a user.
    void click(int id) { QTest::mouseClick(qobject_cast<QPushButton *>(page.control(id)), Qt::LeftButton); }
    /// The device found and its record read, as the module link would hand them over.
    void deviceRead(const QList<SocketProfile> &profiles) {
        // The order matters: the device has to be in the list before its row can be selected, and
        // the settings reply comes last. A failed ASSERT here leaves this helper only; the calling
        // test goes on to its own checks.
        ASSERT_TRUE(module.HandleModuleReply(SearchReply(0x0A4D0002)));
        module.SelectListRow(0);
        ASSERT_TRUE(module.HandleModuleReply(SettingsReply(profiles)));
    }

    // Members are built in this order and destroyed in reverse. The page takes the module and the
    // lambdas that point at program, so it is declared last and goes away first.
    Forms::ScriptedDialogs dialogs;
    UserData user;
    NetworkModule module{user, {}};
    Program program;
    Page page{module, program.seams()};
};

TEST_F(NetworkSettingsPageTest, ShowsTheRecordWithThePasswordMasked) {
    deviceRead({Profile(115200, SocketProfile::TcpServer), Profile(9600, SocketProfile::Udp)});
    EXPECT_EQ(edit(Page::IDC_UPNP_PORT)->text(), "1900");
    EXPECT_EQ(edit(Page::IDC_HTTP_PORT)->text(), "80");
    EXPECT_EQ(edit(Page::IDC_DEVICE_ID)->text(), "7");
    EXPECT_EQ(edit(Page::IDC_DEVICE_NAME)->text(), "HALL-1");
    EXPECT_EQ(edit(Page::IDC_MAC)->text(), "00 1C C2 10 20 30");
    EXPECT_EQ(combo(Page::IDC_IP_TYPE)->currentText(), "Static IP");
    EXPECT_EQ(qobject_cast<IpAddressEdit *>(page.control(Page::IDC_STATIC_IP))->text(), "10.77.0.2");
    // The gateway was stored as 0x0A4D00FE, and FE is 254.
    EXPECT_EQ(qobject_cast<IpAddressEdit *>(page.control(Page::IDC_GATEWAY))->text(), "10.77.0.254");
    EXPECT_TRUE(page.control(Page::IDC_STATIC_IP)->isEnabled()) << "a static address can be edited";
    EXPECT_EQ(edit(Page::IDC_USER_NAME)->text(), "qorvu");

    QLineEdit *password = edit(Page::IDC_PASSWORD);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(password->displayText().contains("12345"));
    // displayText() is what is painted, one mask character for each character of the password, so
    // its length is 5 while the digits themselves do not appear.
    EXPECT_EQ(password->displayText().size(), 5);

    EXPECT_EQ(combo(Page::IDC_BAUD_RATE)->currentText(), "115200");
    EXPECT_EQ(combo(Page::IDC_WORK_MODE)->currentText(), "TCP Server");
    EXPECT_EQ(combo(Page::IDC_TCP_COUNT)->currentText(), "8");
    EXPECT_EQ(combo(Page::IDC_TCP_STYLE)->currentText(), "Transparent transmission");
    auto *list = qobject_cast<QTreeWidget *>(page.control(Page::IDC_DEVICE_LIST));
    // An ASSERT, since the next check reads item 0 and would use a null item if the list were
    // empty.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "10.77.0.2");
    EXPECT_TRUE(dialogs.requests().isEmpty());
    // A picture for a person to look at.
    page.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("network_settings_page.png"));
}

TEST_F(NetworkSettingsPageTest, TwoProfilesLeavePort2DisabledAndShowProfile0) {
    // Port 2 is chosen before the record arrives. With two profiles it has nothing to show, so
    // reading the record must disable it and move the choice back to port 0, whose 115200 baud
    // then appears.
    port(2)->setChecked(true);
    deviceRead({Profile(115200, SocketProfile::TcpServer), Profile(9600, SocketProfile::Udp)});
    EXPECT_FALSE(port(2)->isEnabled());
    EXPECT_TRUE(port(1)->isEnabled());
    EXPECT_TRUE(port(0)->isChecked());
    EXPECT_EQ(combo(Page::IDC_BAUD_RATE)->currentText(), "115200");
}

TEST_F(NetworkSettingsPageTest, SavingPort1WritesTheShownFieldsIntoProfile1) {
    deviceRead({Profile(115200, SocketProfile::TcpServer), Profile(9600, SocketProfile::Udp)});
    // Choosing a port does not load that profile's fields. The page still shows profile 0, so the
    // save below copies TCP Server over the UDP mode that profile 1 was read with.
    port(1)->setChecked(true);
    combo(Page::IDC_BAUD_RATE)->setCurrentIndex(2); // 9600
    edit(Page::IDC_DEVICE_PORT)->setText("6000");
    click(Page::IDC_SAVE_PROFILE);
    const FoundDeviceRecord &record = module.record(NetworkModule::kNetworkPageSlot);
    EXPECT_EQ(record.profiles[1].baudRate(), 9600u);
    EXPECT_EQ(record.profiles[1].devicePort(), 6000);
    EXPECT_EQ(record.profiles[1].workMode(), SocketProfile::TcpServer) << "the fields shown were profile 0's";
    // Profile 0 was on screen but is not the chosen port, so it keeps its device port 5000.
    EXPECT_EQ(record.profiles[0].devicePort(), 5000);
    EXPECT_TRUE(module.writeGuardSet());
}

TEST_F(NetworkSettingsPageTest, SaveViaRs232SendsTheWannCommand) {
    // With ctrlMode at 1 the click asks the program for the module's settings through its seam.
    // The answer comes later as a report, which the test delivers itself.
    program.ctrlMode = 1;
    click(Page::IDC_FIND_VIA_RS232);
    EXPECT_EQ(program.moduleSettingsRequests, 1);
    EXPECT_FALSE(page.control(Page::IDC_SAVE_PROFILE)->isEnabled());
    // Each part of the report is a control byte followed by text. The literals are split after
    // that byte because a hex escape takes in every hex digit that follows: "\x02DHCP" would read
    // as \x2D and lose the D.
    ModuleSettingsReport report =
        ParseModuleSettingsReport(QByteArray("\x01"
                                             "001CC2102030"
                                             "\x02"
                                             "DHCP,192.168.1.20,255.255.255.0,192.168.1.1"
                                             "\x07"
                                             "115200,8,1,NONE,NFC"
                                             "\x08"
                                             "ROOM"));
    module.ModuleSettingsReceived(report);
    EXPECT_EQ(combo(Page::IDC_IP_TYPE)->currentIndex(), 0);
    click(Page::IDC_SAVE_BASIC);
    // The save sends the mode, address, mask and gateway as they were reported, in one command
    // that ends with a carriage return.
    EXPECT_EQ(program.atCommands, QList<QByteArray>{"AT+WANN=DHCP,192.168.1.20,255.255.255.0,192.168.1.1\r"});
    EXPECT_EQ(Prompts(dialogs),
              QStringList{"Network configuration changed, so please re-search and connect to device again"});

    click(Page::IDC_OPEN_WEBSITE);
    EXPECT_EQ(program.opened, QList<QUrl>{QUrl("http://192.168.1.20")}) << "the address after the mode word";
}

TEST_F(NetworkSettingsPageTest, ActionsNeedAFoundDeviceAndItsRecord) {
    // No device has been found yet, so this click can only lead to the prompt to find one. The
    // search reply after it adds the device but not its record, which is the case the second
    // prompt covers.
    click(Page::IDC_SAVE_BASIC);
    ASSERT_TRUE(module.HandleModuleReply(SearchReply(0x0A4D0002)));
    click(Page::IDC_SAVE_PROFILE);
    click(Page::IDC_LOAD_DEFAULTS);
    // The whole list is compared, so a further box from one of the three clicks would fail here
    // too.
    EXPECT_EQ(Prompts(dialogs),
              (QStringList{"Please find a device first", "Please click device to load config first"}));
    NetworkEndpoint endpoint;
    EXPECT_FALSE(page.GetSelectedDeviceEndpoint(endpoint));

    // With the link down the click must stop at the prompt. The request count that stays at 0
    // shows that the seam was not called.
    program.linkConnected = false;
    click(Page::IDC_FIND_VIA_RS232);
    EXPECT_EQ(Prompts(dialogs).last(), "Please connect to the device");
    EXPECT_EQ(program.moduleSettingsRequests, 0);
}

TEST_F(NetworkSettingsPageTest, WebAddressIsOpenedOnlyForAValidAddress) {
    click(Page::IDC_OPEN_WEBSITE);
    EXPECT_TRUE(program.opened.isEmpty()) << "no device found";
    module.ModuleSettingsReceived(ParseModuleSettingsReport(QByteArray("\x02"
                                                                       "STATIC,10.0.0.5/evil,1.1.1.1")));
    click(Page::IDC_OPEN_WEBSITE);
    EXPECT_TRUE(program.opened.isEmpty()) << "a reported address that is no IPv4 address";
    ASSERT_TRUE(module.HandleModuleReply(SearchReply(0x0A4D0002)));
    // The search reply came after the report, and the device it found is selected as row 1. The
    // address opened is then the one from the search reply.
    module.SelectListRow(1);
    click(Page::IDC_OPEN_WEBSITE);
    EXPECT_EQ(program.opened, QList<QUrl>{QUrl("http://10.77.0.2")});
}

TEST_F(NetworkSettingsPageTest, WorkModeDecidesTheDeviceEndpoint) {
    deviceRead({Profile(115200, SocketProfile::HttpdClient), Profile(9600, SocketProfile::TcpServer)});
    NetworkEndpoint endpoint;
    EXPECT_FALSE(page.GetSelectedDeviceEndpoint(endpoint)) << "HTTPD Client gives no endpoint";
    EXPECT_TRUE(dialogs.requests().isEmpty()) << "and says nothing";
    port(1)->setChecked(true);
    ASSERT_TRUE(page.GetSelectedDeviceEndpoint(endpoint));
    // The endpoint is seen from the PC. The device is the TCP server, so the PC is the client and
    // server is false; the profile's device port 5000 becomes the remote port and its PC port 5001
    // the local one.
    EXPECT_EQ(endpoint.remoteAddress, IpAddress::parse(u"10.77.0.2"));
    EXPECT_EQ(endpoint.remotePort, 5000);
    EXPECT_EQ(endpoint.localPort, 5001);
    EXPECT_TRUE(endpoint.tcp);
    EXPECT_FALSE(endpoint.server);
}

TEST_F(NetworkSettingsPageTest, ExtendedFieldsAndLoginEditsFollowTheirCommands) {
    EXPECT_FALSE(page.control(Page::IDC_UPNP_PORT)->isEnabled());
    EXPECT_FALSE(page.control(Page::IDC_PASSWORD)->isEnabled());
    // The command is a toggle: the first call enables the extended fields and the second one
    // disables them again.
    page.Command(Page::IDM_NETWORK_ADVANCED, 0);
    EXPECT_TRUE(page.control(Page::IDC_UPNP_PORT)->isEnabled());
    EXPECT_TRUE(page.control(Page::IDC_WORK_MODE)->isEnabled());
    page.Command(Page::IDM_NETWORK_ADVANCED, 0);
    EXPECT_FALSE(page.control(Page::IDC_UPNP_PORT)->isEnabled());

    // This short reply alone is enough to open the login edits, which were disabled when the page
    // was new.
    ASSERT_TRUE(module.HandleModuleReply(QByteArray::fromHex("ff010350")));
    EXPECT_TRUE(page.control(Page::IDC_PASSWORD)->isEnabled()) << "the module refused the login";
    page.EnableNetworkModeControls(false);
    EXPECT_FALSE(page.control(Page::IDC_BAUD_RATE)->isEnabled());
}

TEST_F(NetworkSettingsPageTest, UnsupportedBaudRateIsSaidAndLeavesTheCombo) {
    // Entry 4 is 19200. It is chosen before the record arrives, so the check at the end can tell a
    // combo left alone from one that was reset.
    combo(Page::IDC_BAUD_RATE)->setCurrentIndex(4);
    deviceRead({Profile(12345, SocketProfile::TcpServer)});
    EXPECT_EQ(Prompts(dialogs), QStringList{"BaudRate value not supported"});
    EXPECT_EQ(combo(Page::IDC_BAUD_RATE)->currentText(), "19200");
}

TEST_F(NetworkSettingsPageTest, SaveTakesTheNewLoginAndAuthenticatesWithTheOld) {
    deviceRead({Profile(115200, SocketProfile::TcpServer)});
    page.Command(Page::IDM_NETWORK_ADVANCED, 0);
    edit(Page::IDC_USER_NAME)->setText("admin");
    edit(Page::IDC_PASSWORD)->setText("s3cr3");
    click(Page::IDC_SAVE_BASIC);
    const ModuleRecord &record = module.record(NetworkModule::kNetworkPageSlot).module;
    EXPECT_EQ(record.loginName(), "admin");
    EXPECT_EQ(record.password(), "s3cr3");
    // The record already holds the new login, while the stored credentials must stay the old ones.
    // The length 12 is 5 + 1 + 5 + 1 and has to be given, or the array would end at the first zero
    // byte. The literal is split because "\012" would be read as one octal escape.
    EXPECT_EQ(module.storedCredentials().bytes(),
              QByteArray("qorvu\0"
                         "12345\0",
                         12));
}

// A fixture of its own, because the page fixture gives the module link no interface and so cannot
// reach the fake module.
class NetworkSettingsPageLab : public DiscoveryLab {};

TEST_F(NetworkSettingsPageLab, FindClickEditAndSaveReachTheModule) {
    Forms::ScriptedDialogs dialogs;
    UserData user;
    NetworkModule module(user, {});
    Program program;
    Page page(module, program.seams());
    page.show();
    QStringList boxes;
    QObject::connect(&module, &NetworkModule::informationBox, [&](const QString &text) { boxes << text; });

    QTest::mouseClick(qobject_cast<QPushButton *>(page.control(Page::IDC_FIND_VIA_LAN)), Qt::LeftButton);
    auto *list = qobject_cast<QTreeWidget *>(page.control(Page::IDC_DEVICE_LIST));
    // The answers arrive over sockets, so the test waits for each result before it takes the next
    // step.
    ASSERT_TRUE(eventually([&] { return list->topLevelItemCount() == 1; }));
    EXPECT_EQ(list->topLevelItem(0)->text(0), "MATRIX-NET");
    // A tree item is not a widget of its own. The click goes to the list's viewport, at the centre
    // of the rectangle the item is drawn in.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    auto *name = qobject_cast<QLineEdit *>(page.control(Page::IDC_DEVICE_NAME));
    // The name must have arrived before it is edited; a record shown afterwards would replace the
    // typed text.
    ASSERT_TRUE(eventually([&] { return name->text() == "MATRIX-NET"; }));

    name->setText("HALL-2");
    QTest::mouseClick(qobject_cast<QPushButton *>(page.control(Page::IDC_SAVE_BASIC)), Qt::LeftButton);
    // The save runs in the background too, so the fake's record is read only once it has taken
    // four commands, with 5000 ms as the limit.
    ASSERT_TRUE(fake.waitForCommands(4, 5000));
    // The name field is 16 bytes long: six for "HALL-2" and ten zeros, so nothing of the longer
    // "MATRIX-NET" may remain.
    EXPECT_EQ(fake.record().mid(21, 16), QByteArray("HALL-2") + QByteArray(10, '\0'));
    ASSERT_TRUE(eventually([&] { return boxes.size() == 2; }));
    EXPECT_EQ(boxes, (QStringList{"Transmission: Succeeded!", "Save Config: Succeeded!"}));
    EXPECT_TRUE(dialogs.requests().isEmpty());
}
