// The module link between two network namespaces: broadcasts from the program's interface, replies
// heard by broadcast and by unicast, retries, and the failures of opening.
#include "discovery_lab.h"
#include "link_test_support.h"
#include "switcher/network/module_link.h"
#include "testkit/log_capture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ModuleProtocol;

namespace {

// The callbacks built by events() capture this object's address, so it must stay in place and
// outlive the link they are given to.
struct Heard {
    QList<QByteArray> datagrams;
    QList<std::pair<TrafficSide, QString>> traffic;
    QList<LinkMessage> boxes;

    ModuleLinkEvents events() {
        ModuleLinkEvents e;
        e.datagramReceived = [this](const QByteArray &d) { datagrams << d; };
        e.trafficLogged = [this](TrafficSide side, const QString &text) { traffic << std::pair(side, text); };
        e.messageBox = [this](const LinkMessage &m) { boxes << m; };
        return e;
    }
    // Counts the log entries on the Received side only, so a test can tell real replies from
    // everything else that was logged.
    int received() const {
        return int(std::count_if(
            traffic.begin(), traffic.end(), [](const auto &t) { return t.first == TrafficSide::Received; }));
    }
};

// Destination of the addressed requests in these tests; the search carries no MAC at all.
const MacAddress kFakeMac{0x00, 0x1C, 0xC2, 0x10, 0x20, 0x30};

} // namespace

// Keeps the record as a fixture member, so it outlives the links, which are locals of the test
// bodies and whose callbacks write into it.
class ModuleLinkLab : public DiscoveryLab {
  protected:
    Heard heard;
};

TEST_F(ModuleLinkLab, SearchIsBroadcastAndTheModulesReplyIsHeard) {
    ModuleLink link(heard.events());
    // Nothing opens the link beforehand: queueing the first frame does it, which is why the
    // interface address can be checked right afterwards.
    ASSERT_TRUE(link.QueueUdpFrame(SearchRequest({}).frame, SearchRequest({}).reply));
    EXPECT_EQ(link.interfaceAddresses(), QList<IpAddress>{NetLab::programAddress()});
    ASSERT_TRUE(eventually([&] { return heard.datagrams.size() == 1; }));
    EXPECT_EQ(heard.datagrams[0], fake.searchReply());
    // The search frame is FF, length 01, operation 01 and checksum 02 (length plus data, 1 + 1).
    EXPECT_EQ(fake.received(), QList<QByteArray>{Hex("ff010102")});

    // A module that answers straight to the sender is heard on the interface's own socket.
    fake.replyByUnicast();
    ASSERT_TRUE(link.QueueUdpFrame(SearchRequest({}).frame, SearchRequest({}).reply));
    ASSERT_TRUE(eventually([&] { return heard.datagrams.size() == 2; }));
    EXPECT_EQ(heard.datagrams[1], fake.searchReply());
    // The program's own broadcasts come back to it and are not taken for replies.
    EXPECT_EQ(heard.received(), 2);
    EXPECT_TRUE(heard.boxes.isEmpty());
}

TEST_F(ModuleLinkLab, ListensOnTheLocalPortAndStillSendsTo1901) {
    ModuleLink link(heard.events());
    link.setLocalPort(1911);
    ASSERT_TRUE(link.QueueUdpFrame(SearchRequest({}).frame, SearchRequest({}).reply));
    ASSERT_TRUE(eventually([&] { return heard.datagrams.size() == 1; }))
        << "the module answers to the port the request came from";
    // One command at the module means the first transmission was answered and no retry went out.
    EXPECT_EQ(fake.received().size(), 1);
}

TEST_F(ModuleLinkLab, UnansweredRequestIsSentThreeTimesThenTheQueueIsEmptied) {
    // The scaled clock shortens the link's waits, so that three unanswered attempts fit into the
    // five-second limit below.
    const ScaledLinkClock fast(40);
    ModuleLink link(heard.events(), fast);
    // The module must be silent before anything is queued, or the first search would be answered
    // and never repeated.
    fake.answerNothing();
    const Request search = SearchRequest({});
    const Request save = SaveConfigRequest(kFakeMac, {}, {});
    ASSERT_TRUE(link.QueueUdpFrames({search, save}));
    ASSERT_TRUE(fake.waitForCommands(3, 5000));

    // The next request follows the given-up search directly: the queued save was dropped with it.
    fake.answerNothing(false);
    const Request defaults = LoadDefaultsRequest(kFakeMac, {}, {});
    // Waiting for idle matters: a request queued while the search is still being given up would
    // share the queue that is about to be emptied, and be dropped with the save.
    ASSERT_TRUE(eventually([&] { return link.idle(); }));
    ASSERT_TRUE(link.QueueUdpFrame(defaults.frame, defaults.reply));
    ASSERT_TRUE(fake.waitForCommands(4, 5000));
    const QList<QByteArray> sent = fake.received();
    // The first three commands must be the same search. If the save had survived, its frame would
    // stand at index 3 in place of the Load Defaults.
    EXPECT_EQ(sent.mid(0, 3), QList<QByteArray>(3, search.frame));
    EXPECT_EQ(sent[3], defaults.frame);
}

TEST_F(ModuleLinkLab, RefusalCancelsTheRequestInFlightWithoutResending) {
    const ScaledLinkClock fast(4); // the refusal must come within the wait, however busy the machine
    ModuleLink link(heard.events(), fast);
    // The module answers Read Config with the four-byte status ff 01 03 50: operation 3, then the
    // letter 'P'.
    fake.answerWithStatus(ReadConfig, 'P');
    const Request read = ReadConfigRequest(kFakeMac, {}, {});
    const Request save = SaveConfigRequest(kFakeMac, {}, {});
    ASSERT_TRUE(link.QueueUdpFrames({read, save}));
    // A refusal is still handed to the program as a datagram, although it does not count as the
    // record that Read Config waits for.
    ASSERT_TRUE(eventually([&] { return !heard.datagrams.isEmpty(); }));
    EXPECT_EQ(heard.datagrams, QList<QByteArray>{Hex("ff010350")});

    // The search serves as a marker: a repeated read or a surviving save would reach the module
    // ahead of it and show up in the received list.
    const Request search = SearchRequest({});
    ASSERT_TRUE(eventually([&] { return link.idle(); }));
    ASSERT_TRUE(link.QueueUdpFrame(search.frame, search.reply));
    ASSERT_TRUE(fake.waitForCommands(2, 5000));
    EXPECT_EQ(fake.received(), (QList<QByteArray>{read.frame, search.frame}))
        << "the Read Config is not sent again and the queued save is dropped";
}

TEST_F(ModuleLinkLab, PortHeldByAnotherProgramShowsTheBindingFailure) {
    // A plain socket without address reuse takes the very address and port the link needs, so the
    // link's own bind fails.
    const int other = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(1901);
    // toIPv4() gives the address in host byte order, while the socket address needs network order.
    address.sin_addr.s_addr = htonl(NetLab::programAddress().toIPv4());
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    ModuleLink link(heard.events());
    EXPECT_FALSE(link.QueueUdpFrame(SearchRequest({}).frame, SearchRequest({}).reply));
    EXPECT_FALSE(link.isOpen());
    ASSERT_EQ(heard.boxes.size(), 1);
    EXPECT_EQ(heard.boxes[0].icon, LinkMessage::Icon::Error);
    EXPECT_EQ(heard.boxes[0].caption, "Matrix Switcher");
    // 98 is EADDRINUSE on Linux. The text is compared to the character, including the space before
    // the line break and the double space before "May".
    EXPECT_EQ(heard.boxes[0].text, "binding failed Error Code 98 \n10.77.0.1:1901  May be in using");
    ::close(other);
    // A failed opening does not spoil the link object; the same one opens once the other socket is
    // closed.
    EXPECT_TRUE(link.OpenModuleLink()) << "the port is free again";
}

TEST_F(ModuleLinkLab, LoginExchangeLeavesNoCredentialByteInStderrOrTheTrafficLog) {
    // Capture starts before the link exists, so output from opening it is searched too.
    LogCapture log;
    ModuleLink link(heard.events());
    const ModuleCredentials login{CredentialField(u"qorvu"), CredentialField(u"qorvu")};
    // Starts from the module's present record, so the write changes nothing but the credentials.
    ModuleRecord changed;
    changed.assign(fake.record());
    SetRecordCredentials(changed, {CredentialField(u"adm1n"), CredentialField(u"s3cr7")});
    // Read, write, read again: the old login travels in all three requests, the new one in the
    // written record and in the last reply. Requests and replies are therefore both covered.
    ASSERT_TRUE(link.QueueUdpFrames({ReadConfigRequest(kFakeMac, login, {}),
                                     TransmissionRequest(kFakeMac, login, changed, {}),
                                     ReadConfigRequest(kFakeMac, login, {})}));
    ASSERT_TRUE(eventually([&] { return heard.datagrams.size() == 3; }));
    // Proves that the new login really came back over the wire; without that, finding no secret in
    // the logs would say little.
    ASSERT_EQ(heard.datagrams[2].mid(37, 5), "adm1n") << "the module reports the new login";

    QStringList logs{log.text()};
    for (const auto &[side, text] : heard.traffic)
        logs << text;
    const QString all = logs.join(u'\n');
    // The masked run must be present, which shows that the traffic was logged with its credentials
    // starred out and not merely left unlogged.
    EXPECT_TRUE(all.contains(QLatin1String("** ** ** ** ** **")));
    // Each secret is looked for in two spellings: as spaced upper-case hex, "71 6F 72 76 75" for
    // "qorvu", and as plain text.
    for (const QByteArray &secret : {QByteArray("qorvu"), QByteArray("adm1n"), QByteArray("s3cr7")}) {
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret.toHex(' ').toUpper()))) << secret.constData();
        EXPECT_FALSE(all.contains(QString::fromLatin1(secret))) << secret.constData();
    }
}

class LoopbackOnlyLab : public DiscoveryLab {
  protected:
    // Switches off the first lab option; the test below then finds the list of local interfaces
    // empty.
    NetLab::Options labOptions() const override { return {false}; }
};

// Having no interface makes queueing fail quietly, with no message box, unlike a port that is
// already taken.
TEST_F(LoopbackOnlyLab, NoInterfaceButLoopbackMeansNoModuleLink) {
    Heard heard;
    ModuleLink link(heard.events());
    EXPECT_TRUE(GetLocalInterfaceList().isEmpty());
    EXPECT_FALSE(link.QueueUdpFrame(SearchRequest({}).frame, SearchRequest({}).reply));
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(heard.boxes.isEmpty());
}
