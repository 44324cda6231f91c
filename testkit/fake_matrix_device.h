#pragma once
// A fake modular matrix switcher: its state and its answers to the commands the matrix program
// sends, each in the form the device gives (FakeMatrix answers with it unless a test scripts
// otherwise).  Frames carry no unit byte.
//
//   0x95 size         [0, outputs, inputs] (and the frame size as board id from 16 ports on)
//   0x12 status       0x11 [the input of each output]; 0x01 and 0x94 routes (0x94 in its three
//                     forms: one route, a list, a mask) are kept and echoed, 0x02 / 0x03 save
//                     and recall a route preset (the recall is reported as 0x11)
//   0x46, 0x45        the boards present (one bit per pair of ports: inputs from bit 0, outputs
//                     from bit 16) and the input-select mask (kept when written)
//   ports             FakePorts: types, formats, timings, status, terminal, mirror, test pattern,
//                     EDID mode, port options; FakePicture: 0xB2, 0xB3, 0xB5; FakeEdid: 0xB8;
//                     0xC2 the EDID mode preset of an input: kept when written, a read
//                     [port, 0xC0, 0] answers [port, 0xC0, mode]
//   OSD               FakeOsd (0x80 to 0x89, 0xBB), answers without a unit byte
//   0x93 wall         a write [0, 0, count, rows, columns, entries] is kept and echoed; a read
//                     answers [count, rows, columns, entries], at first a wall of every output
//   0x97, 0x98, 0x99  scenarios: saved and recalled (the recall reports its routes and wall), the
//                     list answers how many the device holds (up to the last saved)
//   0x96 [i, board]   the board's version: a date and time
//   0x9A, 0x9B        the network module's report (FakeModuleReport); the AT command's echo
//   0xD6              the auto power-on switch, reported in 0xD4
//   0xFE              a firmware block is acknowledged with its six header bytes
//   0x44              a write is kept and echoed; a read [0, 0x81, ...] answers what it keeps,
//                     with the read flag (at first the device's own text, "use the default")
//   0xC6              echoed with the plain checksum (the device takes it one above)
//   0x90 to 0x92, 0xAA, 0xBE, 0xD3, 0xD5, 0xD7   echoed (0xAA resets the device first)
//   anything else     no answer (and noted as unknown); a frame whose checksum is wrong for the
//                     device's rule: no answer either (noted as refused)
//
// Thread-safe: the fake's thread answers while a test reads or changes the state.
#include "testkit/fake_edid.h"
#include "testkit/fake_frame.h"
#include "testkit/fake_osd.h"
#include "testkit/fake_picture.h"
#include "testkit/fake_ports.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class FakeMatrixDevice {
  public:
    static constexpr int kDefaultSize = 16;

    FakeMatrixDevice();

    /// The frames the device sends back for a frame; none for a command it does not know.
    std::optional<QList<QByteArray>> answer(const QByteArray &frame);

    // ---- what tests and the command line vary (each remakes the ports, routes and wall) ----
    /// A size other than the present one; the same size keeps the device as it is.
    void setSize(int outputs, int inputs);
    int outputs() const;
    int inputs() const;
    /// The board model every port reports.
    void setBoardModel(int model);
    /// The 0x46 bits (by default one per pair of ports present).
    void setOptionBits(std::uint32_t bits);
    /// Outputs whose boards answer no read.
    void setSilentOutputs(const std::set<int> &outputs);
    /// Reports the video-wall model bit in the size answer (a splicer of 8 x 8).
    void setWallModel(bool on);

    // ---- state ----
    int route(int output) const;
    QByteArray wallBody() const;                 ///< count, rows, columns, entries
    void setOutputEdid(const QByteArray &image); ///< every output's EDID (empty: each display's own)
    QByteArray outputEdid(int output) const;
    QByteArray inputEdid(int input) const;
    FakePorts::Port port(bool input, int p) const;
    void setPort(bool input, int p, const FakePorts::Port &port);
    int pictureValue(std::uint8_t command, bool input, int port, int index) const;
    bool autoPowerOn() const;
    std::shared_ptr<FakeOsd> osd() const;

    // ---- frames it did not answer ----
    /// Which checksum rule the device takes (a matrix: 0xC6 one above the plain sum).
    void setChecksumRule(FakeFrame::ChecksumRule rule);
    /// Frames dropped for a wrong checksum.
    QList<QByteArray> refusedFrames() const;
    /// Frames of commands the device does not know.
    QList<QByteArray> unknownFrames() const;

  private:
    struct Scenario {
        std::vector<int> routes;
        QByteArray wall;
    };

    void rebuild();
    std::uint32_t presentBits() const;
    QList<QByteArray> answerRoute(std::uint8_t command, const QByteArray &d);
    std::optional<QList<QByteArray>> answerSystem(std::uint8_t command, const QByteArray &frame);
    std::optional<QList<QByteArray>> answerWall(std::uint8_t command, const QByteArray &frame);
    QByteArray routeReport() const;
    QByteArray defaultWall() const;
    int scenarioCount() const;

    mutable std::mutex m_lock;
    int m_outputs = kDefaultSize;
    int m_inputs = kDefaultSize;
    int m_boardModel = 0;
    std::optional<std::uint32_t> m_optionBits;
    std::set<int> m_silentOutputs;
    bool m_wallModel = false;

    FakePorts m_ports{0, 0, {}, {}};
    FakePicture m_picture;
    FakeEdid m_edid;
    std::shared_ptr<FakeOsd> m_osd;
    std::vector<int> m_routes;
    std::map<int, std::vector<int>> m_presets;
    std::map<int, Scenario> m_scenarios;
    std::array<std::uint8_t, 10> m_inputSelect{};
    std::map<int, int> m_edidPresets;
    QByteArray m_wall;
    QByteArray m_lcm;
    bool m_autoPowerOn = false;
    FakeFrame::ChecksumRule m_checksums = FakeFrame::ChecksumRule::Matrix;
    QList<QByteArray> m_refused;
    QList<QByteArray> m_unknown;
};
