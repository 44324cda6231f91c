#pragma once
// Two fresh network namespaces joined by a veth pair, for tests of broadcast discovery:
//
//   program side  10.77.0.1/24 on "vlab0"; the thread that sets the lab up works in it until the
//                 lab ends, so the sockets and interface lists of the code under test are made there;
//   device side   10.77.0.2/24 on "vlab1", with a default route over the pair; fake devices
//                 enter it (deviceNamespace()).
//
// Both namespaces are new: the namespace the test started in is never changed, and a packet sent in
// the lab can only reach the other end of the pair.  The kernel removes the pair when the lab ends
// and the last socket made in it is closed.  Setting up needs the right to make namespaces (root, as
// in scripts/test) and the "ip" tool of iproute2.
#include "platform/ip_address.h"

#include <QString>
#include <QStringList>

class NetLab {
  public:
    struct Options {
        bool withVeth = true; ///< false: the program side has only loopback
    };

    NetLab() = default;
    ~NetLab();
    NetLab(const NetLab &) = delete;
    NetLab &operator=(const NetLab &) = delete;

    /// Builds the lab and moves the calling thread into its program side.  Empty when it stands,
    /// else why it cannot (for GTEST_SKIP).
    QString setUp(const Options &options);
    QString setUp() { return setUp(Options{}); }

    /// For setns(2) by a fake device's thread; -1 before setUp.
    int deviceNamespace() const { return m_device; }
    static IpAddress programAddress() { return IpAddress::parse(u"10.77.0.1"); }

    /// Runs "ip" with args inside one side; true when it exits with 0.
    bool ipOnProgramSide(const QStringList &args) const { return runIp(m_program, args); }
    bool ipOnDeviceSide(const QStringList &args) const { return runIp(m_device, args); }

  private:
    static int newNamespace();
    /// Runs "ip" in namespace ns; its standard output goes to output when given.
    static bool runIp(int ns, const QStringList &args, QByteArray *output = nullptr);
    /// Waits until both ends of the pair are up and pass packets: the kernel attaches an
    /// interface's queue a little after its carrier comes on, and drops what is sent before.
    bool waitUntilPairPasses() const;

    int m_original = -1;
    int m_program = -1;
    int m_device = -1;
    bool m_entered = false;
};
