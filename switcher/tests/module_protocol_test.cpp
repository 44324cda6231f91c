/*
 * Checks the module protocol as pure functions on bytes, with no socket or event loop. Requests
 * are built and compared with frames written out in hex, so a change of layout, padding or
 * checksum shows up as a byte difference. Datagrams then go the other way: MatchExpectedReply
 * decides whether one answers the request in flight, and ParseReply sorts it into search,
 * settings, status or dropped. The last test feeds parsed replies to AdmitModuleReply, which
 * weighs them against the command in flight and the state of the link.
 */
#include "switcher/network/module_link.h"
#include "switcher/network/module_protocol.h"

#include <gtest/gtest.h>

using namespace ModuleProtocol;

namespace {

const MacAddress kMac{0x00, 0x1C, 0xC2, 0x10, 0x20, 0x30};

// Credentials go through CredentialField as the frames need them: a five-letter text fills six
// bytes, the last of them zero.
ModuleCredentials Login(const char *name, const char *password) {
    return {CredentialField(QString::fromLatin1(name)), CredentialField(QString::fromLatin1(password))};
}

QByteArray Hex(const char *text) {
    return QByteArray::fromHex(text);
}

// Search replies written out by hand.  The first: 10.77.0.2, the MAC above, version 263, "MATRIX-NET".
// The second: 192.168.1.5, version 65535 and a name of 16 bytes without a terminator, in Windows-1251.
const QByteArray kSearchReply =
    Hex("ff240100000a4d0002001cc2102030070100004d41545249582d4e455400000000000054");
// Sixteen name bytes run right up to the checksum 05, so a reader that looks for a terminator
// would run past the name.
const QByteArray kFullNameReply =
    Hex("ff24010000c0a80105aabbccddeeffffff0000cff0e8e1eef02d31323334353637383905");

} // namespace

// An addressed frame is FF, length, operation, six MAC bytes, two six-byte login fields and a
// checksum. The length 0x13 is 19 = 1 + 6 + 6 + 6, leaving out FF, itself and the checksum. For
// the Read Config below, length and data add up to 1486, and 1486 modulo 256 is 206, or CE.
TEST(ModuleProtocol, RequestsCarryOperationMacLoginAndChecksum) {
    const RequestPolicy policy;
    const ModuleCredentials qorvu = Login("qorvu", "qorvu");
    EXPECT_EQ(SearchRequest(policy).frame, Hex("ff010102"));
    EXPECT_EQ(ReadConfigRequest(kMac, qorvu, policy).frame,
              Hex("ff1303001cc2102030716f72767500716f72767500ce"));
    EXPECT_EQ(SaveConfigRequest(kMac, Login("admin", "12345"), policy).frame,
              Hex("ff1304001cc210203061646d696e003132333435005d"));
    EXPECT_EQ(LoadDefaultsRequest(kMac, qorvu, policy).frame,
              Hex("ff130b001cc2102030716f72767500716f72767500d6"));
    // No device selected: the MAC is six zero bytes.
    EXPECT_EQ(ReadConfigRequest(MacAddress{}, qorvu, policy).frame,
              Hex("ff1303000000000000716f72767500716f7276750090"));
}

TEST(ModuleProtocol, WritesCarryTheRecordOrProfileWhole) {
    // Every byte gets a different value, so a record shifted or cut inside the frame cannot
    // compare equal.
    ModuleRecord record;
    for (int i = 0; i < ModuleRecord::kSize; ++i)
        record.bytes[std::size_t(i)] = std::uint8_t(i);
    const QByteArray write = TransmissionRequest(kMac, Login("qorvu", "qorvu"), record, {}).frame;
    // 89 is 21 bytes of header and login, the 67-byte record and the checksum. The length byte
    // 0x56 is 86 = 1 + 6 + 12 + 67.
    ASSERT_EQ(write.size(), 89);
    EXPECT_EQ(write.left(3), Hex("ff5605"));
    EXPECT_EQ(write.mid(21, 67), record.toByteArray());
    EXPECT_EQ(std::uint8_t(write.back()), Checksum(write.mid(2, 86)));

    SocketProfile profile;
    profile.setBaudRate(115200);
    const QByteArray port = ConfigPortRequest(2, kMac, Login("qorvu", "qorvu"), profile, {}).frame;
    // The same layout with a 63-byte profile: 21 + 63 + 1 = 85, and the length byte 0x52 is 82.
    // Port index 2 is sent as operation 08.
    ASSERT_EQ(port.size(), 85);
    EXPECT_EQ(port.left(3), Hex("ff5208"));
    EXPECT_EQ(port.mid(21, 63), profile.toByteArray());
    // Port index 3 is out of range and yields an empty frame, so a caller has to check for that
    // before sending.
    EXPECT_TRUE(ConfigPortRequest(3, kMac, {}, profile, {}).frame.isEmpty());
}

TEST(ModuleProtocol, ChecksumIsLengthPlusDataModulo256) {
    EXPECT_EQ(Checksum(Hex("01")), 0x02);
    // The largest length with the largest bytes: 255 + 65025 = 65280, a multiple of 256, so the
    // checksum wraps to 0.
    EXPECT_EQ(Checksum(QByteArray(255, '\xFF')), std::uint8_t(255 + 255 * 255));
}

TEST(ModuleProtocol, ExpectedRepliesFollowTheOperation) {
    const RequestPolicy wall{500, 5};
    ExpectedReply search = ExpectedReplyFor(Search, wall);
    EXPECT_TRUE(search.pending && search.clearOnFailure && search.matchPatterns);
    EXPECT_EQ(search.timeoutMs, 500);
    EXPECT_EQ(search.attempts, 5);
    EXPECT_EQ(MatchExpectedReply(search, kSearchReply), ReplyMatch::Matched);

    ExpectedReply read = ExpectedReplyFor(ReadConfig, {});
    EXPECT_FALSE(read.matchPatterns) << "Read Config accepts on length alone";
    EXPECT_EQ(MatchExpectedReply(read, QByteArray(130, '\x01')), ReplyMatch::Matched);
    // A fresh expectation, so that the successful match above cannot influence this one.
    read = ExpectedReplyFor(ReadConfig, {});
    EXPECT_EQ(MatchExpectedReply(read, Hex("ff010350")), ReplyMatch::NotTheReply) << "a refusal is no record";

    ExpectedReply save = ExpectedReplyFor(SaveConfig, {});
    // The third byte names the operation: a 'K' for operation 5 does not answer the save, which is
    // operation 4.
    EXPECT_EQ(MatchExpectedReply(save, Hex("ff01054b")), ReplyMatch::NotTheReply);
    EXPECT_EQ(MatchExpectedReply(save, Hex("ff01044b")), ReplyMatch::Matched);
    ExpectedReply write = ExpectedReplyFor(Transmission, {});
    EXPECT_EQ(MatchExpectedReply(write, Hex("ff010550")), ReplyMatch::Matched) << "a refusal answers too";
}

TEST(ModuleProtocol, SearchReplyGivesAddressMacVersionAndName) {
    const Reply reply = ParseReply(kSearchReply);
    ASSERT_EQ(reply.kind, Reply::Kind::Search);
    // The address is read with its high byte first, 0A 4D 00 02, but the version with its low byte
    // first: 07 01 is 0x0107, or 263.
    EXPECT_EQ(reply.search.ip, 0x0A4D0002u);
    EXPECT_EQ(reply.search.mac, kMac);
    EXPECT_EQ(reply.search.version, 263);
    EXPECT_EQ(reply.search.name, "MATRIX-NET");

    const Reply full = ParseReply(kFullNameReply);
    ASSERT_EQ(full.kind, Reply::Kind::Search);
    EXPECT_EQ(full.search.version, 65535);
    EXPECT_EQ(full.search.name.size(), 16) << "a name without terminator stops at 16 bytes";
}

TEST(ModuleProtocol, RepliesOfOtherShapesAreDropped) {
    QByteArray badSum = kSearchReply;
    // Unlike a request, a whole search reply adds up to a multiple of 256: bytes 0 to 34 give 428
    // and the last byte 84, together 512. One more breaks the sum.
    badSum[35] = char(badSum[35] + 1);
    QByteArray noDollar = kSearchReply;
    // '#' is one less than '$', so raising the last byte by one keeps the sum, and only the
    // missing '$' can cause the drop.
    noDollar[1] = '#';
    noDollar[35] = char(noDollar[35] + 1); // the sum still holds
    // Settings are recognised by length, a 67-byte record followed by 63-byte profiles: 130, 193
    // and 256 bytes for one, two and three. 129 fits none of these, and a datagram of zeros is
    // dropped although its length is right.
    const struct {
        const char *what;
        QByteArray datagram;
        Reply::Kind kind;
    } cases[] = {
        {"status K", Hex("ff01044b"), Reply::Kind::Status},
        {"status P of Read Config", Hex("ff010350"), Reply::Kind::Status},
        {"status of Load Defaults", Hex("ff010b45"), Reply::Kind::Status},
        {"status of the search", Hex("ff01014b"), Reply::Kind::Dropped},
        {"our own search request", Hex("ff010102"), Reply::Kind::Dropped},
        {"status of operation 9", Hex("ff01094b"), Reply::Kind::Dropped},
        {"unknown status letter", Hex("ff010458"), Reply::Kind::Dropped},
        {"status without FF", Hex("0001044b"), Reply::Kind::Dropped},
        {"search with bad checksum", badSum, Reply::Kind::Dropped},
        {"search without '$'", noDollar, Reply::Kind::Dropped},
        {"settings, one profile", QByteArray(130, '\x01'), Reply::Kind::Settings},
        {"settings, three profiles", QByteArray(256, '\x01'), Reply::Kind::Settings},
        {"settings of zeros only", QByteArray(193, '\0'), Reply::Kind::Dropped},
        {"other length", QByteArray(129, '\x01'), Reply::Kind::Dropped},
        {"empty", QByteArray(), Reply::Kind::Dropped},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseReply(c.datagram).kind, c.kind) << c.what;
}

TEST(ModuleProtocol, TargetOfNamesTheOperationAndMac) {
    const std::optional<CommandTarget> target =
        TargetOf(ReadConfigRequest(kMac, Login("qorvu", "qorvu"), {}).frame);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->operation, ReadConfig);
    EXPECT_EQ(target->mac, kMac);
    // A search is addressed to no particular module, so it has no target.
    EXPECT_FALSE(TargetOf(SearchRequest({}).frame));
}

TEST(ModuleLinkGate, SettingsAreTakenOnlyForTheModuleAsked) {
    // A settings reply with two profiles. Its MAC stands at offsets 53 to 58, and the filler is
    // not zero because a reply of zeros only would be dropped.
    QByteArray settings(193, '\x01');
    for (int i = 0; i < 6; ++i)
        settings[53 + i] = char(kMac[std::size_t(i)]);
    const Reply fromAsked = ParseReply(settings);
    // Changes only the last MAC byte, from 0x30 to 0x31, so the comparison has to cover all six.
    settings[58] = char(0x31);
    const Reply fromOther = ParseReply(settings);
    const CommandTarget readConfig{ReadConfig, kMac};
    const CommandTarget save{SaveConfig, kMac};

    // The two flags say whether the command in flight is still unanswered and whether a search is
    // running. Settings need the first, together with a Read Config for the same MAC.
    EXPECT_TRUE(AdmitModuleReply(fromAsked, readConfig, true, false));
    EXPECT_FALSE(AdmitModuleReply(fromOther, readConfig, true, false)) << "another MAC";
    EXPECT_FALSE(AdmitModuleReply(fromAsked, readConfig, false, true)) << "already answered";
    EXPECT_FALSE(AdmitModuleReply(fromAsked, save, true, true)) << "no Read Config in flight";
    EXPECT_FALSE(AdmitModuleReply(fromAsked, std::nullopt, true, true)) << "nothing in flight";

    const Reply search = ParseReply(kSearchReply);
    // Search replies depend on the running search alone, with no command in flight.
    EXPECT_TRUE(AdmitModuleReply(search, std::nullopt, false, true));
    EXPECT_FALSE(AdmitModuleReply(search, std::nullopt, false, false)) << "no search runs";
    const Reply transmissionRefused = ParseReply(Hex("ff010550"));
    const CommandTarget transmission{Transmission, kMac};
    // A status, even a refusal, is admitted when its operation is that of the unanswered command;
    // it carries no MAC to compare.
    EXPECT_TRUE(AdmitModuleReply(transmissionRefused, transmission, true, false));
    EXPECT_FALSE(AdmitModuleReply(transmissionRefused, std::nullopt, false, false))
        << "status nobody asked for";
    EXPECT_FALSE(AdmitModuleReply(transmissionRefused, save, true, false)) << "status of another operation";
    EXPECT_FALSE(AdmitModuleReply(transmissionRefused, transmission, false, false)) << "already answered";
    // A reply that was parsed as dropped stays out even with both flags set.
    EXPECT_FALSE(AdmitModuleReply(ParseReply(Hex("ff010102")), std::nullopt, true, true));
}
