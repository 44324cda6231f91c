#pragma once
// The chain personality of the fake frame device: a chain of video-wall units, each with two
// inputs and its own number of outputs, answering as FakeMatrix's script (setAnswerer).  Every
// answer carries the unit's byte first:
//
//   0x95 [u, 0, 0, 0]   the 9-byte registration of unit u while u is below the unit count
//                       [u, 0x80, 1, 1, all outputs, 8 modes, 0, outputs of u, first output of u];
//                       silence from there on
//   0x12 [k, 0]         0x11 [k, the input of each of unit k's outputs]
//   0x01 [u, i, o]      the route is kept and echoed (unit 255 and output 255: every one)
//   0xD3, 0xD9          echoed
//   0x93 [u, 0, k, body] a wall configuration write: unit u keeps the body (count, rows, columns,
//                       entries), no answer
//   0x93 [u, 0, 0x80 …]  a read: 0x93 [u, kept body], or [u, 0, 0x80 | u, kept body] on a chain of
//                       36 outputs or more; echoed while the unit keeps none
//   0xB0, 0xB1, 0xB2, 0xB7  the ports' answers (FakeChainPorts)
//   anything else       echoed, unless a fault says otherwise
//
// Faults: no answer at all, an error answer 0xFF [u, port, command, 1] to a command, or garbage.
#include "testkit/fake_chain_ports.h"
#include "testkit/fake_matrix.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <mutex>
#include <vector>

class FakeChain {
  public:
    enum class Fault { None, Silent, ErrorAnswer, Garbage };

    explicit FakeChain(std::vector<int> unitOutputs);

    /// The script for FakeMatrix::setAnswerer; it shares this chain's state.
    FakeMatrix::Answerer answerer();

    /// Answers to frames with this command (-1: every command) are replaced by the fault.
    void setFault(Fault fault, int command = -1);
    /// The board types, formats and timings of the chain's ports.
    FakeChainPorts &ports() { return *m_ports; }
    /// The input unit u's local output o shows (as the chain keeps it).
    int route(int unit, int output) const;
    /// The wall configuration unit u keeps (empty: none), and one to keep.
    QByteArray wallConfig(int unit) const;
    void setWallConfig(int unit, const QByteArray &body);

    /// "4,8,4" to output counts; empty for a text that is not such a list (1 to 100 units of 0 to
    /// 255 outputs).
    static std::vector<int> parseUnits(const QString &text);

  private:
    QList<QByteArray> answer(const QByteArray &frame);

    struct State {
        std::mutex lock;
        std::vector<int> outputs;
        std::vector<std::vector<int>> routes;
        std::vector<QByteArray> wallConfigs;
        Fault fault = Fault::None;
        int faultCommand = -1;
    };
    std::shared_ptr<State> m_state;
    std::shared_ptr<FakeChainPorts> m_ports;
};
