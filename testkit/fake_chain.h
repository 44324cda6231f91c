#pragma once
// The chain personality of the fake frame device: a chain of video-wall units, each with two
// inputs and its own number of outputs, answering as FakeMatrix's script (setAnswerer).  Units
// take the plain checksum rule for every command.  Every answer carries the answering unit's byte
// first:
//
//   0x95 [u, 0, 0, 0]   the 9-byte registration of unit u while u is below the unit count
//                       [u, 0x80, 1, 1, all outputs, 8 modes, 0, outputs of u, first output of u];
//                       silence from there on; a setting (byte 1 = 1) is echoed
//   0x12 [k, 0]         0x11 [k, the input of each of unit k's outputs]
//   0x01 [u, i, o]      the route is kept and echoed (unit 255 and output 255: every one); 0x94
//                       [255, 1, (input, output) ...] routes global outputs, as do [255, 0, input,
//                       output] and [255, 2, input, output mask], echoed
//   0x02, 0x03 [255, n] save and recall a route preset (the recall reports each unit's 0x11)
//   0x93 [u, 0, k, body] a wall configuration write: unit u keeps the body (count, rows, columns,
//                       9-byte entries), no answer
//   0x93 [u, 0, 0x80 …]  a read: 0x93 [u, kept body], or [u, 0, 0x80 | u, kept body] on a chain of
//                       36 outputs or more; while the unit keeps none, the body [1, 1, 1] (a wall
//                       of one screen that none of its outputs shows)
//   0x97, 0x98 [255, n] save and recall a layout of every unit's routes and wall (a recall of a
//                       saved one reports each unit's 0x11 and 0x93); 0x99: [0, how many the units
//                       hold, up to the last saved]
//   0xB0, 0xB1, 0xB6, 0xB7, 0xBA, 0xD8  the ports' answers (FakeChainPorts); an output made a fiber
//                       board (setFiberOutputs) reports board type 0 to a plain status read and
//                       answers the read with the field flag (0xA0) with the signal form alone
//   0xB2 [u, p, ...], 0xB8 [u, p, ...]  the unit's picture values (FakePicture) and EDIDs
//                       (FakeEdid), answered with the unit byte first
//   0xB3, 0xB5, 0xB9, 0xC4 [port, flags, value] (global ports, no unit byte): answered by the
//                       unit that holds the port, [u, port, flags, value]
//   0x80 to 0x89, 0xBB  the on-screen display's answers (FakeOsd), without a unit byte in the
//                       frame; a mode-store report is sent by FakeOsd::ModeStoreReport
//   0xD3, 0xD9 [u, v, 0] the unit's audio source and loop-out: 0xD3 is reported as 0xD4 [u, audio
//                       source, auto power-on, no-signal mode, test pattern, loop-out], 0xD9 echoed
//   0xFE [u, 0, 0, total, block, bytes] a firmware block: unit u acknowledges its 7 header bytes
//   0x9A                [0, the network module's report (FakeModuleReport)]; 0x9B: [0]
//   0x96 [i, board, …]  [0, i, board, the board's firmware date and time]
//   0xAA [255, 1, 1]    factory reset of routes and walls, echoed
//   0x90 to 0x92, 0xC2, 0xC5, 0xC6, 0xD7 and 0xD8 of two bytes: echoed
//   anything else       no answer (noted as unknown)
//
// Faults: no answer at all, an error answer 0xFF [u, port, command, 1] to a command, the same in a
// modular matrix's form without the unit byte, 0xFF [port, command, 1] (as a device written apart
// from the units may send), or garbage; and a unit that leaves one read unanswered (leaveUnanswered)
// or refuses it with the error answer (refuse).
#include "testkit/fake_chain_ports.h"
#include "testkit/fake_edid.h"
#include "testkit/fake_matrix.h"
#include "testkit/fake_osd.h"
#include "testkit/fake_picture.h"

#include <QByteArray>
#include <QList>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

class FakeChain {
  public:
    enum class Fault { None, Silent, ErrorAnswer, MatrixErrorAnswer, Garbage };
    static constexpr int kInputsPerUnit = 2;

    explicit FakeChain(std::vector<int> unitOutputs);

    /// The script for FakeMatrix::setAnswerer; it shares this chain's state.
    FakeMatrix::Answerer answerer();

    /// Answers to frames with this command (-1: every command) are replaced by the fault.
    void setFault(Fault fault, int command = -1);
    static constexpr int kAnyPort = -1;
    /// Unit u answers no frame of this command addressed to it (data byte 0), or, with a port, none
    /// addressed to that unit-local port (data byte 1): as a unit that does not answer a read.
    void leaveUnanswered(std::uint8_t command, int unit, int port = kAnyPort);
    /// The same frames are answered with the error answer 0xFF [u, port, command, 1]: as a unit
    /// that refuses a read.
    void refuse(std::uint8_t command, int unit, int port = kAnyPort);
    /// Ends every fault and every read left unanswered: the chain answers as it should again.
    void answerAll();
    /// The board types, formats and timings of the chain's ports.
    FakeChainPorts &ports() { return *m_ports; }
    /// Makes these outputs (counted over the chain from 0) fiber boards; false, changing nothing,
    /// when one is not an output of the chain.
    bool setFiberOutputs(const std::set<int> &outputs);
    /// The status report 0xB7 [u, p, 0x80, parts, …] that a plain status read of each fiber output
    /// brings (its board type fiber), in output order: what a unit may also send unasked.
    QList<QByteArray> fiberTypeReports() const;
    /// The on-screen display of the chain's outputs and inputs.
    FakeOsd &osd() { return *m_osd; }
    /// The input unit u's local output o shows (as the chain keeps it).
    int route(int unit, int output) const;
    /// The wall configuration unit u keeps (empty: none), and one to keep.
    QByteArray wallConfig(int unit) const;
    void setWallConfig(int unit, const QByteArray &body);
    /// Keeps every unit's routes and wall as layout n, as when it is saved at the units.
    void saveLayout(int n);
    /// What was written to input i of the chain (counted over the chain).
    QByteArray inputEdid(int input) const;
    /// Frames of commands no unit knows.
    QList<QByteArray> unknownFrames() const;

    /// "4,8,4" to output counts; empty for a text that is not such a list (1 to 100 units of 0 to
    /// 255 outputs).
    static std::vector<int> parseUnits(const QString &text);

  private:
    struct Unit {
        int outputs = 0;
        int firstOutput = 0;
        std::vector<int> routes;
        QByteArray wallConfig;
        FakePicture picture;
        FakeEdid edid;
        int audioSource = 0;
        int loopOut = 0;
    };
    struct Layout {
        std::vector<std::vector<int>> routes;
        std::vector<QByteArray> walls;
    };
    struct State {
        std::mutex lock;
        std::vector<Unit> units;
        std::map<int, std::vector<std::vector<int>>> presets;
        std::map<int, Layout> layouts;
        QList<QByteArray> unknown;
        std::set<int> fiberOutputs;
        std::set<std::tuple<int, int, int>> unanswered; ///< command, unit, port (kAnyPort: any)
        std::set<std::tuple<int, int, int>> refused;    ///< the same
        Fault fault = Fault::None;
        int faultCommand = -1;
    };

    std::optional<QList<QByteArray>> answer(const QByteArray &frame);
    std::optional<QList<QByteArray>> faultAnswer(std::uint8_t command, const QByteArray &data) const;
    /// Whether a frame of this command with these data is addressed to an entry of the set.
    static bool addressedTo(const std::set<std::tuple<int, int, int>> &entries,
                            std::uint8_t command,
                            const QByteArray &data);
    std::optional<QList<QByteArray>> unitAnswer(std::uint8_t command, const QByteArray &frame);
    std::optional<QList<QByteArray>> globalPortAnswer(std::uint8_t command, const QByteArray &data);
    std::optional<QList<QByteArray>> routeAnswer(std::uint8_t command, const QByteArray &frame);
    std::optional<QList<QByteArray>> wallAnswer(std::uint8_t command, const QByteArray &frame);
    QList<QByteArray> registration(const QByteArray &frame) const;
    QList<QByteArray> statusReports() const;
    QList<QByteArray> wallReports() const;
    QByteArray wallReply(int unit) const;
    void keepLayout(int n);
    int totalOutputs() const;
    int unitOfOutput(int output) const;

    std::shared_ptr<State> m_state;
    std::shared_ptr<FakeChainPorts> m_ports;
    std::shared_ptr<FakeOsd> m_osd;
};
