// Discovery and module set-up as the pages drive them: across the lab against the fake module, and
// with replies handed in directly where no socket is needed.
#include "discovery_lab.h"
#include "link_test_support.h"
#include "switcher/network/module_settings_report.h"
#include "switcher/network/network_module.h"

#include <QSignalSpy>

using namespace ModuleProtocol;

namespace {

const MacAddress kFakeMac{0x00, 0x1C, 0xC2, 0x10, 0x20, 0x30};

// What the pages would supply: which page is current and the login edits.
struct Pages {
    bool switchPageCurrent = false;
    QString userName;
    QString password;
    QStringList boxes;

    // The callback keeps a pointer to this object, so Pages has to outlive the module and stay in
    // place. The flag is read at each call, which lets a test change the current page later.
    NetworkModule::Seams seams() {
        NetworkModule::Seams s;
        s.isSwitchPageCurrent = [this] { return switchPageCurrent; };
        return s;
    }
    // Connects the login edits to the two strings and collects the text of each information box in
    // order of arrival. The edits are read when the module asks, so a test can set them after this
    // call.
    void watch(NetworkModule &module) {
        NetworkModule::LoginEdits edits;
        edits.userName = [this] { return userName; };
        edits.password = [this] { return password; };
        // Each edit is filled on its own and only when empty, so text already entered is kept.
        edits.fillEmpty = [this](const QString &u, const QString &p) {
            if (userName.isEmpty())
                userName = u;
            if (password.isEmpty())
                password = p;
        };
        module.setLoginEdits(edits);
        QObject::connect(
            &module, &NetworkModule::informationBox, [this](const QString &text) { boxes << text; });
    }
};

// An addressed command written out by the test's own rule, independent of the program's builder.
QByteArray Command(int operation, const QByteArray &payload = {}) {
    // Operation byte, six MAC bytes, login and password as six-byte fields, then the payload. The
    // MAC and login have to be those of the fake module for the comparisons to hold.
    QByteArray data =
        QByteArray(1, char(operation)) + Hex("001cc2102030") + Hex("716f72767500716f72767500") + payload;
    // The sum covers the length byte and the data but not the leading FF. For Command(3) the
    // length is 1 + 6 + 12 = 19 and the sum is 1486, or 0x5CE, so the last byte is CE.
    unsigned sum = unsigned(data.size());
    for (const char b : data)
        sum += std::uint8_t(b);
    return QByteArray(1, '\xFF') + char(data.size()) + data + char(sum & 0xFF);
}

// Builds a 36-byte search reply with a valid checksum, for tests that hand replies in without a
// socket.
QByteArray SearchReplyOf(std::uint32_t ip, const MacAddress &mac, const char *name) {
    QByteArray d(36, '\0');
    d[0] = '\xFF';
    d[1] = '$';
    // Here the address goes in first octet first, the reverse of the settings record: 0xC0A800F7
    // is written C0 A8 00 F7.
    for (int i = 0; i < 4; ++i)
        d[5 + i] = char(ip >> (24 - 8 * i));
    for (int i = 0; i < 6; ++i)
        d[9 + i] = char(mac[std::size_t(i)]);
    d[15] = 7;
    // As many zero bytes are replaced as the name has letters, so the reply keeps its 36 bytes.
    // Offsets 19 to 34 leave room for 16 letters.
    d.replace(19, int(qstrlen(name)), name);
    unsigned sum = 0;
    for (int i = 0; i < 35; ++i)
        sum += std::uint8_t(d[i]);
    // Brings the sum of all 36 bytes to 0 modulo 256: a sum ending in 0x30 gets D0.
    d[35] = char(0x100 - (sum & 0xFF));
    return d;
}

} // namespace

// User data and pages belong to the fixture because the module in each test refers to them; as
// members they outlive that local object.
class NetworkModuleLab : public DiscoveryLab {
  protected:
    UserData user;
    Pages pages;
};

// One run along the whole path: search, selection, settings read, edits, writes and load defaults.
// Each step works on what the one before left in the record, so the order cannot be changed. The
// evidence is the fake module's list of received commands and the settings it holds afterwards.
TEST_F(NetworkModuleLab, FindsListsReadsAndWritesTheModule) {
    NetworkModule module(user, pages.seams());
    pages.watch(module);
    QSignalSpy recordReady(&module, &NetworkModule::recordReady);
    QSignalSpy profiles(&module, &NetworkModule::socketProfilesAvailable);
    const auto slot = NetworkModule::kNetworkPageSlot;

    ASSERT_TRUE(module.ClearDeviceList());
    // Replies arrive through the event loop, so the test waits for the result and does not check
    // it right after the call.
    ASSERT_TRUE(eventually([&] { return module.list(slot).count() == 1; }));
    EXPECT_EQ(*module.list(slot).row(0),
              (FoundDeviceRow{"MATRIX-NET", "10.77.0.2", "00 1C C2 10 20 30", "263"}));
    EXPECT_TRUE(module.record(slot).found);

    // Selects the row and sends a Read Config; the record becomes valid only when the settings
    // reply arrives.
    module.SelectDevice(0);
    ASSERT_TRUE(eventually([&] { return module.record(slot).recordValid; }));
    const FoundDeviceRecord &record = module.record(slot);
    // The selected row is counted from 1, while SelectDevice counts from 0.
    EXPECT_EQ(record.selectedRow, 1);
    EXPECT_EQ(record.profileCount, 2) << "a 193-byte settings reply";
    EXPECT_EQ(record.module.toByteArray(), fake.record());
    EXPECT_EQ(record.profiles[1].toByteArray(), fake.profiles()[1]);
    EXPECT_EQ(recordReady.count(), 1);
    ASSERT_EQ(profiles.count(), 1);
    EXPECT_EQ(profiles[0][0].toInt(), 2);
    // A settings read also stores the module's address, octet by octet, as the last one connected.
    EXPECT_EQ(
        (std::array{
            user.LastNetConnectIP1, user.LastNetConnectIP2, user.LastNetConnectIP3, user.LastNetConnectIP4}),
        (std::array{10, 77, 0, 2}));
    EXPECT_EQ(pages.userName, "qorvu") << "off the Switch page empty login edits get the default";

    // The basic record and profile 1 are written, each followed by Save Config, and the module
    // keeps what it was sent.
    module.StartWriteGuard();
    // The edits go straight into the module's own record, and the sends below take their payload
    // from there.
    module.record(slot).module.setDeviceName("HALL-2");
    module.record(slot).profiles[1].setBaudRate(9600);
    const QByteArray newRecord = module.record(slot).module.toByteArray();
    const QByteArray newProfile = module.record(slot).profiles[1].toByteArray();
    ASSERT_TRUE(module.SendModuleWrite());
    // The argument is the index of the profile to write, here the one whose baud rate was just
    // changed.
    ASSERT_TRUE(module.SendModuleCommand(1));
    ASSERT_TRUE(module.SendModuleLoadDefaults());
    // Two commands came earlier, the search and the Read Config. The five new ones are the record
    // write, its Save Config, the profile write, its Save Config and Load Defaults.
    ASSERT_TRUE(fake.waitForCommands(2 + 5, 5000));
    const QList<QByteArray> sent = fake.received();
    // Entry 0 is the search, which carries neither MAC nor login, so the comparison starts at
    // entry 1, the Read Config.
    EXPECT_EQ(sent[1], Command(3));
    EXPECT_EQ(sent[2], Command(5, newRecord));
    EXPECT_EQ(sent[3], Command(4));
    EXPECT_EQ(sent[4], Command(7, newProfile));
    EXPECT_EQ(sent[5], Command(4));
    EXPECT_EQ(sent[6], Command(11));
    EXPECT_EQ(fake.record(), newRecord);
    EXPECT_EQ(fake.profiles()[1], newProfile);

    // One box per kind while the guard is set: the second Save Config shows nothing.
    ASSERT_TRUE(eventually([&] { return pages.boxes.size() == 4; }));
    EXPECT_EQ(pages.boxes,
              (QStringList{"Transmission: Succeeded!",
                           "Save Config: Succeeded!",
                           "Config Port: Succeeded!",
                           "Load Defaults: Succeeded!"}));
}

TEST_F(NetworkModuleLab, SettingsWithAnotherMacAreIgnored) {
    // The repeated tries wait on the link's clock, so this test hands in a scaled one.
    const ScaledLinkClock fast(40);
    NetworkModule module(user, pages.seams(), fast);
    pages.watch(module);
    QSignalSpy recordReady(&module, &NetworkModule::recordReady);
    // Differs from the found device in the last byte alone, 31 against 30, so a comparison of
    // fewer than six bytes would accept it.
    fake.answerReadConfigWithMac({0x00, 0x1C, 0xC2, 0x10, 0x20, 0x31});
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(eventually([&] { return module.list(NetworkModule::kNetworkPageSlot).count() == 1; }));
    module.SelectDevice(0);
    // One search and three Read Configs make four commands.
    ASSERT_TRUE(fake.waitForCommands(1 + 3, 5000)) << "the Read Config is tried three times";

    // A later search reply is handled after every settings reply that came before it.
    ASSERT_TRUE(eventually([&] { return module.link().idle(); }));
    QSignalSpy listChanged(&module, &NetworkModule::deviceListChanged);
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(eventually([&] { return module.list(NetworkModule::kNetworkPageSlot).count() == 1; }));
    EXPECT_FALSE(module.record(NetworkModule::kNetworkPageSlot).recordValid);
    EXPECT_EQ(recordReady.count(), 0);
}

TEST_F(NetworkModuleLab, RefusedLoginStopsTheWriteAndEnablesTheLoginEdits) {
    NetworkModule module(user, pages.seams());
    pages.watch(module);
    QSignalSpy refused(&module, &NetworkModule::loginRefused);
    fake.answerWithStatus(Transmission, 'P');
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(eventually([&] { return module.list(NetworkModule::kNetworkPageSlot).count() == 1; }));
    // Selects the row without asking for its settings: the next command the fake module receives
    // is the write itself.
    module.SelectListRow(0);

    module.StartWriteGuard();
    ASSERT_TRUE(module.SendModuleWrite());
    ASSERT_TRUE(eventually([&] { return refused.count() == 1; }));
    EXPECT_EQ(pages.boxes, QStringList{"Transmission: failed!\nReason: User/Password Error"});

    // Once the link is idle a Save Config still to come would already have been sent, so the next
    // command received shows whether the write stopped.
    ASSERT_TRUE(eventually([&] { return module.link().idle(); }));
    ASSERT_TRUE(module.SendModuleLoadDefaults());
    // The three are the search, the refused write and Load Defaults.
    ASSERT_TRUE(fake.waitForCommands(3, 5000));
    EXPECT_EQ(fake.received()[1],
              Command(5, module.record(NetworkModule::kNetworkPageSlot).module.toByteArray()));
    EXPECT_EQ(fake.received()[2], Command(11)) << "the Save Config of the refused write was never sent";
}

TEST_F(NetworkModuleLab, AutoConnectReadsAndConnectsTheLastConnectedDevice) {
    // This is the fake module's address. It has to be in place before the search, since a found
    // device is compared with it.
    user.LastNetConnectIP1 = 10;
    user.LastNetConnectIP2 = 77;
    user.LastNetConnectIP3 = 0;
    user.LastNetConnectIP4 = 2;
    // With the Switch page current, the found device goes into that page's record and list.
    pages.switchPageCurrent = true;
    NetworkModule module(user, pages.seams());
    QSignalSpy connectRequested(&module, &NetworkModule::connectRequested);
    module.setAutoConnectPending(true);
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(eventually([&] { return connectRequested.count() == 1; }));
    const FoundDeviceRecord &record = module.record(NetworkModule::kSwitchPageSlot);
    EXPECT_TRUE(record.found && record.recordValid);
    EXPECT_EQ(record.selectedRow, 1);
    EXPECT_FALSE(module.autoConnectPending());
    EXPECT_FALSE(module.record(NetworkModule::kNetworkPageSlot).found)
        << "the Switch page's record was in use";
}

TEST_F(NetworkModuleLab, AutoConnectLeavesADeviceAtAnotherAddressAlone) {
    NetworkModule module(user, pages.seams()); // the last connected address is 192.168.0.247
    module.setAutoConnectPending(true);
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(eventually([&] { return module.list(NetworkModule::kNetworkPageSlot).count() == 1; }));
    // The second search acts as a marker: commands arrive in order, so a Read Config caused by the
    // first one would stand between the two.
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(fake.waitForCommands(2, 5000));
    EXPECT_EQ(fake.received(), QList<QByteArray>(2, Hex("ff010102"))) << "no Read Config in between";
    // The request stays pending, since no device at the wanted address has answered.
    EXPECT_TRUE(module.autoConnectPending());
}

// ---- without sockets ----------------------------------------------------------------------------

class NetworkModuleReplies : public ::testing::Test {
  protected:
    NetworkModuleReplies() {
        // Nothing here may reach a network: the module link finds no interface to open on.
        module.link().setInterfaceList([] { return QList<IpAddress>(); });
        pages.watch(module);
    }
    UserData user;
    Pages pages;
    // Declared after user and pages because members are built in this order and the module refers
    // to both.
    NetworkModule module{user, pages.seams()};
};

TEST_F(NetworkModuleReplies, StatusesOfAWriteShowOnlyWhileTheGuardIsSet) {
    // A status reply is FF 01, an operation byte and a result: 4B, the letter K, for success and
    // 45, the letter E, for a failure with the reason Other.
    module.HandleModuleReply(Hex("ff01044b"));
    module.HandleModuleReply(Hex("ff010745"));
    EXPECT_TRUE(pages.boxes.isEmpty()) << "no write is pending";
    // Load Defaults (0B) and Reset Device (02) are shown without a guard.
    module.HandleModuleReply(Hex("ff010b4b"));
    module.HandleModuleReply(Hex("ff010245"));
    EXPECT_EQ(pages.boxes,
              (QStringList{"Load Defaults: Succeeded!", "Reset Device: failed!\nReason: Other"}));

    pages.boxes.clear();
    module.StartWriteGuard();
    // 06 and 08 both count as Config Port, so the four statuses give two boxes, one for each kind.
    for (const char *status : {"ff01064b", "ff01084b", "ff01044b", "ff01044b"})
        module.HandleModuleReply(Hex(status));
    EXPECT_EQ(pages.boxes, (QStringList{"Config Port: Succeeded!", "Save Config: Succeeded!"}));
    // 09 is not a status handled here, which the caller learns from the false result.
    EXPECT_FALSE(module.HandleModuleReply(Hex("ff01094b")));
}

TEST_F(NetworkModuleReplies, SameDeviceHeardTwiceIsListedOnce) {
    const QByteArray reply = SearchReplyOf(0xC0A800F7, kFakeMac, "ROOM");
    EXPECT_TRUE(module.HandleModuleReply(reply));
    // The repeated reply still counts as handled; it just adds no second row.
    EXPECT_TRUE(module.HandleModuleReply(reply));
    EXPECT_EQ(module.list(NetworkModule::kNetworkPageSlot).count(), 1);
    EXPECT_EQ(module.list(NetworkModule::kSwitchPageSlot).count(), 0);
    QByteArray broken = reply;
    // Flipping one bit of the last byte is enough to keep the sum from reaching 0.
    broken[35] = char(broken[35] ^ 1);
    EXPECT_FALSE(module.HandleModuleReply(broken)) << "a bad checksum adds no row";
    // The first 35 bytes add up to 0x520, so the right last byte would be E0 and 01 is refused.
    EXPECT_FALSE(module.HandleModuleReply(SearchReplyOf(0xC0A800F8, kFakeMac, "X").replace(35, 1, "\x01")));
    EXPECT_EQ(module.list(NetworkModule::kNetworkPageSlot).count(), 1);
}

TEST_F(NetworkModuleReplies, SelectedRowGivesMacAddressAndWebPage) {
    const auto slot = NetworkModule::kNetworkPageSlot;
    EXPECT_FALSE(module.ReadDeviceListRow(slot)) << "no selected row: commands carry six zero bytes";
    EXPECT_FALSE(module.BuildDeviceWebAddress());
    module.HandleModuleReply(SearchReplyOf(0xC0A800F7, kFakeMac, "ROOM"));
    module.SelectListRow(0);
    // The selected row is asked for in three forms: six MAC bytes, the address as a number with
    // the first octet on top, and a web address.
    EXPECT_EQ(module.ReadDeviceListRow(slot), kFakeMac);
    EXPECT_EQ(module.GetSelectedDeviceIp(slot), 0xC0A800F7u);
    EXPECT_EQ(module.BuildDeviceWebAddress(), "http://192.168.0.247");
}

TEST_F(NetworkModuleReplies, DeviceReportFillsTheRecordInUseAndItsList) {
    ModuleSettingsReport report;
    report.deviceName = "ROOM-1";
    // The numeric address of the report is left at zero, so the 0x0A010203 expected below can only
    // come from this text, with the mode word taken off.
    report.ipText = "STATIC,10.1.2.3";
    report.macText = "00 11 22 33 44 55 ";
    report.mac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    report.version = "V2";
    QSignalSpy recordReady(&module, &NetworkModule::recordReady);
    module.ModuleSettingsReceived(report);
    const FoundDeviceRecord &page = module.record(NetworkModule::kNetworkPageSlot);
    EXPECT_TRUE(page.found && page.recordValid);
    EXPECT_EQ(page.profileCount, 1);
    // The report selects its own row; the test makes no selection.
    EXPECT_EQ(page.selectedRow, 1);
    EXPECT_EQ(page.module.deviceId(), 1) << "completed for the Network Settings page";
    EXPECT_EQ(page.profiles[0].tcpServer(), 0x81);
    EXPECT_EQ(recordReady.count(), 1);
    EXPECT_EQ(module.GetSelectedDeviceIp(NetworkModule::kNetworkPageSlot), 0x0A010203u);
    EXPECT_EQ(module.ReadDeviceListRow(NetworkModule::kNetworkPageSlot), report.mac);

    // The page is looked up again for each report, so the same report now goes to the other
    // record.
    pages.switchPageCurrent = true;
    module.ModuleSettingsReceived(report);
    const FoundDeviceRecord &switchPage = module.record(NetworkModule::kSwitchPageSlot);
    EXPECT_TRUE(switchPage.recordValid);
    EXPECT_EQ(switchPage.module.deviceId(), 0) << "the Switch page's record stays as reported";
    // Still 1: a report for the Switch page does not announce a record.
    EXPECT_EQ(recordReady.count(), 1);
}

TEST_F(NetworkModuleReplies, LoginComesFromTheEditsOrTheConfiguredDefault) {
    // Set after the module was built, which works because the configured login is read at the time
    // of use.
    user.ModuleLoginName = "admin";
    user.ModulePassword = "12345";
    pages.switchPageCurrent = true;
    // Both edits are empty, so the configured pair is used. The literal is split after the first
    // zero because an escape followed directly by 12 would be read as one octal character.
    EXPECT_EQ(module.ReadModuleCredentials().bytes(),
              QByteArray("admin\0"
                         "12345\0",
                         12));
    EXPECT_TRUE(pages.userName.isEmpty()) << "edits are filled only off the Switch page";
    pages.userName = "operator";
    pages.password = "pw";
    // The login operator is cut to five letters, and pw is padded with zeros to six bytes.
    EXPECT_EQ(module.ReadModuleCredentials().bytes(),
              QByteArray("opera\0"
                         "pw\0\0\0\0",
                         12));
    // Reading a login from the edits leaves the stored one as it was.
    EXPECT_EQ(module.storedCredentials(), module.defaultCredentials());
}

TEST_F(NetworkModuleReplies, LastConnectedAddressIsReadAndStoredStrictly) {
    EXPECT_FALSE(module.IpDiffersFromLastConnect(u"192.168.0.247"));
    // A letter after a full address spoils the whole text, which then counts as different.
    EXPECT_TRUE(module.IpDiffersFromLastConnect(u"192.168.0.247x"));
    EXPECT_TRUE(module.StoreLastConnectIp(u"10.0.0.9"));
    // Text after a full address is refused as a whole, and the octets stored by the call before
    // have to survive both refusals.
    EXPECT_FALSE(module.StoreLastConnectIp(u"10.0.0.9;1"));
    EXPECT_FALSE(module.StoreLastConnectIp(u"bad"));
    EXPECT_EQ(user.LastNetConnectIP1, 10);
    EXPECT_EQ(user.LastNetConnectIP4, 9);
}

// ---- the rules of the video-wall program ---------------------------------------------------------

namespace {

// Changes three defaults: auto-connect takes the first device found instead of the last address,
// write statuses are shown until the settings page closes, and success reads OK! instead of
// Succeeded!.
NetworkModule::Rules VideoWallRules() {
    NetworkModule::Rules rules;
    rules.autoConnect = NetworkModule::Rules::AutoConnect::FirstFound;
    rules.reports = NetworkModule::Rules::Reports::UntilPageCloses;
    rules.okWord = NetworkModule::Rules::OkWord::Ok;
    return rules;
}

} // namespace

TEST_F(NetworkModuleLab, FirstFoundRuleConnectsToADeviceAtAnyAddress) {
    pages.switchPageCurrent = true;
    NetworkModule module(user, pages.seams()); // the last connected address is 192.168.0.247
    // The rules are set before the search, because they decide what happens with the first reply.
    module.setRules(VideoWallRules());
    QSignalSpy connectRequested(&module, &NetworkModule::connectRequested);
    module.setAutoConnectPending(true);
    ASSERT_TRUE(module.ClearDeviceList());
    ASSERT_TRUE(eventually([&] { return connectRequested.count() == 1; }));
    EXPECT_EQ(module.record(NetworkModule::kSwitchPageSlot).selectedRow, 1);
    // Only the search and a Read Config go over the network; the connect request is a signal to
    // the program.
    EXPECT_EQ(fake.received(), (QList<QByteArray>{Hex("ff010102"), Command(3)}));
    EXPECT_EQ(user.LastNetConnectIP4, 2) << "the device read is remembered";
}

TEST_F(NetworkModuleReplies, UntilPageClosesRuleShowsEachKindOnceUntilThePageCloses) {
    module.setRules(VideoWallRules());
    module.StartWriteGuard();
    for (const char *status : {"ff01054b", "ff01054b", "ff01044b"})
        module.HandleModuleReply(Hex(status));
    EXPECT_EQ(pages.boxes, (QStringList{"Transmission: OK!", "Save Config: OK!"}));
    // Showing a kind once does not end the guard; it lasts until the page closes.
    EXPECT_TRUE(module.writeGuardSet());
    module.SettingsPageClosed();
    EXPECT_FALSE(module.writeGuardSet());
    pages.boxes.clear();
    // Config Port has not been shown yet, so the silence comes from the closed page and not from
    // the rule of one box for each kind.
    module.HandleModuleReply(Hex("ff01064b"));
    EXPECT_TRUE(pages.boxes.isEmpty()) << "the page closed: g_ModuleReportMask is 0";
}

TEST_F(NetworkModuleReplies, MatrixGuardIgnoresThePageClosing) {
    // No rules are set here, so the defaults of the matrix program apply.
    module.StartWriteGuard();
    module.SettingsPageClosed();
    EXPECT_TRUE(module.writeGuardSet()) << "its own timer ends the matrix program's guard";
}
