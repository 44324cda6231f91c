#pragma once
// The fake switcher as veltaro_fake_matrix makes it from its command line: a modular matrix of
// 16 x 16 (or a chain of video-wall units with --chain), the device options, the faults of
// FaultOptions, and the lines the program prints.  Tests make one from the same words, so an
// option behaves the same for them as for a person.
//
//   --size OUTxIN       the matrix's numbers of outputs and inputs, 1 to 255 each (16x16)
//   --board-model N     the board model every port reports (0)
//   --option-bits HEX   the boards present as the 0x46 answer reports them (every pair of ports)
//   --silent-outputs L  outputs (counted from 1, as the programs show them) whose boards answer
//                       no read, e.g. 3,5
//   --plain-checksums   takes 0xC6 only with the plain checksum (a matrix expects it one above)
//   --script FILE       answers the commands the file lists with the frames it gives
//                       (testkit/fake_script.h)
//   --chain [4,8,4]     a chain of video-wall units with those numbers of outputs
//   --osd-recall SEC    with --chain: SEC seconds after the start unit 0 reports that OSD mode 1
//                       of output 1 was recalled at the unit
//   --fiber-outputs L   with --chain: outputs (counted from 1 over the chain) on fiber boards
//   --fiber-burst SEC,COUNT,RATE  with --fiber-outputs: SEC seconds after the start the units send
//                       COUNT status reports of the fiber outputs unasked, the outputs in turn,
//                       RATE a second
//   --pause-inside MS[,N]  sends every N-th answer in two parts, MS milliseconds apart
//   --trace             also prints every frame sent back, and each frame not answered
#include "testkit/fake_chain.h"
#include "testkit/fake_matrix.h"
#include "testkit/fault_options.h"

#include <QStringList>

#include <optional>
#include <utility>

class FakeMatrixSession {
  public:
    static constexpr const char *kDefaultChain = "4,8,4";

    /// Takes the device options and the faults out of words (the mode and its address stay);
    /// false, with the reason in error, for an option it cannot take.
    bool configure(QStringList &words, QString &error);
    /// The lines of --help that describe the device options.
    static const char *help();

    FakeMatrix &fake() { return m_fake; }
    /// The chain's state with --chain, else none.
    FakeChain *chain() { return m_chain ? &*m_chain : nullptr; }
    const FaultOptions &faults() const { return m_faults; }

    /// Called about every 100 ms with the time since the start (the fake's clock for the
    /// program; a test's own for a test): sends the garbage, hangs up, reports the OSD recall and
    /// starts the burst of fiber reports when due.
    void tick(qint64 nowMs);
    /// What happened since the last call, a line each: "RX <hex>" for every frame received; with
    /// --trace also "TX <hex>" for what went back, and a line for each frame not answered because
    /// the device does not know its command or refused its checksum.
    QStringList takeLines();

  private:
    /// --fiber-burst: when, how many reports, how many a second.
    struct Burst {
        int atSeconds = 0;
        int count = 0;
        int perSecond = 0;
    };

    bool takeDeviceOptions(QStringList &words, QString &error);
    bool takeChainOptions(QStringList &words, QString &error);
    void apply();

    FakeMatrix m_fake;
    FaultOptions m_faults;
    std::optional<FakeChain> m_chain;
    int m_osdRecallSeconds = 0;
    std::optional<Burst> m_fiberBurst;
    bool m_trace = false;
    std::pair<int, int> m_pauseInside{0, 1}; ///< --pause-inside: milliseconds, every N-th answer
    qsizetype m_printedReceived = 0;
    qsizetype m_printedSent = 0;
    qsizetype m_printedUnknown = 0;
    qsizetype m_printedRefused = 0;
};
