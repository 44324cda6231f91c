/*
 * Compares the listing of network interfaces with a network whose layout the test sets up itself,
 * and checks host name lookup. The interface test first builds a NetLab, then adds addresses and
 * links with ip commands, and only then reads the list, so the expected values are known exactly.
 * The lookup test builds no lab and depends on the machine's own name resolution.
 */
#include "platform/host_lookup.h"
#include "platform/network_interfaces.h"
#include "testkit/net_lab.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The result points into the given list, so the list must outlive it and stay unchanged; a
// temporary list would leave it dangling. It is nullptr when no interface has the name, hence the
// ASSERT_TRUE after the calls.
const NetworkInterface *find(const QList<NetworkInterface> &list, const QString &name) {
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const NetworkInterface &i) { return i.name == name; });
    return it == list.end() ? nullptr : &*it;
}

// The lab's program side: loopback, "vlab0" (10.77.0.1/24) up, plus "vdown0" with an address but down.
TEST(NetworkInterfaces, ListsTheInterfacesWithTheirFlagsAndAddresses) {
    NetLab lab;
    // setUp returns the reason it could not build the lab, or an empty text on success. Without a
    // lab the test is skipped rather than failed.
    if (const QString why = lab.setUp(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // A second address with a wider mask on the same interface shows that netmask and broadcast
    // belong to the address, not to the interface.
    ASSERT_TRUE(lab.ipOnProgramSide({"addr", "add", "10.77.5.9/16", "dev", "vlab0"}));
    // Links of type veth come in pairs and start down. No command brings vdown0 up, which is what
    // the checks on it rely on.
    ASSERT_TRUE(lab.ipOnProgramSide({"link", "add", "vdown0", "type", "veth", "peer", "name", "vdown1"}));
    ASSERT_TRUE(lab.ipOnProgramSide({"addr", "add", "10.78.0.1/24", "dev", "vdown0"}));

    const QList<NetworkInterface> all = NetworkInterfaces::all();
    EXPECT_TRUE(std::is_sorted(
        all.begin(), all.end(), [](const auto &a, const auto &b) { return a.index < b.index; }));

    const NetworkInterface *lo = find(all, QStringLiteral("lo"));
    ASSERT_TRUE(lo);
    EXPECT_TRUE(lo->up && lo->running && lo->loopback);
    EXPECT_FALSE(lo->canBroadcast);
    ASSERT_EQ(lo->addresses.size(), 1);
    EXPECT_EQ(lo->addresses[0].ip, IpAddress::localHost());
    EXPECT_EQ(lo->addresses[0].netmask, IpAddress::parse(u"255.0.0.0"));
    EXPECT_TRUE(lo->addresses[0].broadcast.isNull());

    const NetworkInterface *veth = find(all, QStringLiteral("vlab0"));
    ASSERT_TRUE(veth);
    EXPECT_TRUE(veth->up && veth->canBroadcast);
    EXPECT_FALSE(veth->loopback);
    EXPECT_GT(veth->index, lo->index);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(veth->addresses.size(), 2);
    EXPECT_EQ(veth->addresses[0].ip, IpAddress::parse(u"10.77.0.1"));
    EXPECT_EQ(veth->addresses[0].netmask, IpAddress::parse(u"255.255.255.0"));
    EXPECT_EQ(veth->addresses[0].broadcast, IpAddress::parse(u"10.77.0.255"));
    EXPECT_EQ(veth->addresses[1].ip, IpAddress::parse(u"10.77.5.9"));
    EXPECT_EQ(veth->addresses[1].netmask, IpAddress::parse(u"255.255.0.0"));
    EXPECT_EQ(veth->addresses[1].broadcast, IpAddress::parse(u"10.77.255.255"));

    const NetworkInterface *down = find(all, QStringLiteral("vdown0"));
    ASSERT_TRUE(down);
    EXPECT_FALSE(down->up || down->running);
    // A down interface still lists its address; only upAddresses() leaves it out.
    ASSERT_EQ(down->addresses.size(), 1);

    // Only interfaces that are up count, loopback included, in the list's order.
    const QList<IpAddress> expected{
        IpAddress::localHost(), IpAddress::parse(u"10.77.0.1"), IpAddress::parse(u"10.77.5.9")};
    EXPECT_EQ(NetworkInterfaces::upAddresses(), expected);
}

TEST(HostLookup, ResolvesLocalNamesAndAddressTexts) {
    using namespace std::chrono_literals;
    EXPECT_FALSE(HostLookup::localHostName().isEmpty());
    // Checked with contains, so further addresses for the name do no harm; a numeric text below
    // must give exactly itself.
    EXPECT_TRUE(HostLookup::ipv4Addresses(QStringLiteral("localhost"), 5s).contains(IpAddress::localHost()));
    EXPECT_EQ(HostLookup::ipv4Addresses(QStringLiteral("10.1.2.3"), 5s),
              QList<IpAddress>{IpAddress::parse(u"10.1.2.3")});
    EXPECT_TRUE(HostLookup::ipv4Addresses(QString(), 5s).isEmpty());
}

} // namespace
