#pragma once
// The ports of one fake switcher (a matrix, or one unit of a video-wall chain): every input and
// output has a board, a format, the timing of its signal and a few settings, and the device
// answers the port commands about them.  Data are given and answered without the unit byte of a
// chain (the chain adds it); byte 0 is the port, byte 1 the flags: bit 7 read, bit 6 input side,
// bit 5 the port's second ("alternate") value.  Port 254 names every port of the side.
//
//   0xB0 type    read of an output: [p, flags, type]; of an input: [p, flags, type, board], its
//                signal (0xB6, below) and its format (0xB1 [p, 0xC0, format]), the answer the
//                programs wait for.  A setting is kept (inputs with the alternate flag, outputs
//                without it) and echoed.
//   0xB6 signal  read: [p, 0xA0 | side, width hi, lo, height hi, lo, 1 (progressive), refresh];
//                a setting is echoed
//   0xB1 format  read: [p, flags, format] (an output's alternate value: its signal's format);
//                a setting is kept and echoed
//   0xB7 status  alternate read: the timing form [p, 0xA0 | side, width hi, lo, height hi, lo,
//                0x80 | refresh, board]; plain read: the timing form, then the status form
//                [p, 0x80 | side, parts, ...values, board(, mirror, test pattern)] of 8 bytes (9 for
//                board 14; 10 on a small matrix)
//   0xB9 terminal, 0xBA mirror, 0xD8 test pattern, 0xC4 input EDID mode: read [p, flags, value];
//                a setting is kept and echoed
//   0x49 option  [p, flags, option, value]: a read answers [p, 0x80, option, value]; a setting
//                is kept and echoed
//
// Silent ports answer no read.  Not thread-safe: its owner locks.
#include <QByteArray>
#include <QList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class FakePorts {
  public:
    struct Port {
        int boardType = 7;
        int format = 7;       ///< inputs: the format code; outputs: the chosen output format
        int signalFormat = 7; ///< outputs: the format of the signal the output carries
        int width = 1920, height = 1080, refresh = 60;
        int boardModel = 0;
        int mirror = 0;
        int testPattern = 0;
        int terminal = 1; ///< outputs: HDCP off (direct boards), HDMI (HDBT boards)
        int edidMode = 0; ///< inputs: "Auto" (0xC4)
        bool silent = false;
        std::map<int, int> options = {}; ///< 0x49 options by number
    };
    struct Reply {
        std::uint8_t command;
        QByteArray data;
    };
    enum class StatusForm { Plain, SmallMatrix };

    FakePorts(int inputs, int outputs, const Port &input, const Port &output);

    /// The answer to a board's version request 0x96 [index, board, ...]: [index, board] and the
    /// date and time of its firmware (2024-06-15 09:30:45), as every board reports it.
    static QByteArray BoardVersion(const QByteArray &request);

    /// The answers to a port command, none when the frame is no port command; an empty list
    /// for a port the device does not have or that is silent.
    std::optional<QList<Reply>> answer(std::uint8_t command, const QByteArray &data);

    void setStatusForm(StatusForm form) { m_form = form; }
    int count(bool input) const { return int(side(input).size()); }
    Port &port(bool input, int p) { return side(input).at(std::size_t(p)); }
    const Port &port(bool input, int p) const { return side(input).at(std::size_t(p)); }

  private:
    std::vector<Port> &side(bool input) { return input ? m_inputs : m_outputs; }
    const std::vector<Port> &side(bool input) const { return input ? m_inputs : m_outputs; }
    std::vector<Port *> portsOf(int p, bool input);
    QList<Reply> typeAnswer(const QByteArray &d, const std::vector<Port *> &ports);
    QList<Reply> statusAnswer(int p, int flags, const Port &port) const;
    QByteArray timing(int p, bool input, const Port &port) const;
    static QByteArray signal(int p, bool input, const Port &port);
    static int &valueOf(std::uint8_t command, int flags, Port &port);

    std::vector<Port> m_inputs;
    std::vector<Port> m_outputs;
    StatusForm m_form = StatusForm::Plain;
};
