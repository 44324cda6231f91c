#pragma once
// The on-screen display of a fake switcher (a matrix, or a chain of video-wall units).  OSD frames
// (0x80 to 0x89, 0xBB) carry no unit byte: byte 0 is the OSD port (an output, counted over the
// whole chain; 254: every output), byte 1 the flags (bit 7: a read; for 0x87 bit 6: the port is an
// input, counted over the chain).  The device keeps each port's OSD and answers; a chain's answers
// carry the answering unit's byte (0) first, written [0, ...] below, a matrix's do not:
//
//   read (bit 7 of byte 1)   the port's value: [0, port, 0x80 | flags, value ...]; a settings read
//                            (0x84) also sends the stored text lines as 0x85 [0, port, 0xA3, line,
//                            0, text]
//   0x81, 0x84, 0x85 write   kept, and the frame comes back unchanged (the link awaits that echo);
//                            0x85 to port 254 is the time sync and changes no line
//   0x88 [port, r << 7, m]   store (r = 0) or recall (r = 1) mode m of the port; the frame comes
//                            back unchanged (the mode-store report is ModeStoreReport's, sent when
//                            a test or the command line asks)
//   any other write          kept, and reported back as [0, data ...]
//
// Ports outside the device are not answered.  Thread-safe: the fake device's thread answers while a
// test reads the ports.
#include <QByteArray>
#include <QList>

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

class FakeOsd {
  public:
    static constexpr int kGlyphs = 20;
    static constexpr int kGlyphBytes = 32;
    static constexpr int kModes = 9; ///< 0 to 7 the user's modes, 8 the factory data

    /// Normal text, no Self-Clocking, time on line 2, update every 10 s, save every minute, no ID.
    static QByteArray DefaultSettings();

    struct Port {
        int display = 1;
        int transparent = 0;
        int alpha = 128;
        int place = 0; ///< 0x81 byte 1: bit 4 absolute, bits 0-3 alignment
        int x = 0, y = 0;
        int font = 0, fontSize = 0;
        std::array<int, 3> textColour{254, 254, 254}, backColour{1, 1, 1};
        int width = 20, height = 4;
        /// 0x84 as a read answers it: flags (bits 0-1 text mode, bit 2 Self-Clocking, bit 4
        /// hidden), then bytes 2 to 13.
        QByteArray settings = DefaultSettings();
        std::map<int, QByteArray> lines;
        std::array<QByteArray, kGlyphs> glyphs;

        friend bool operator==(const Port &, const Port &) = default;
    };

    /// unitByte: the answers carry the answering unit's byte first (a chain's).
    FakeOsd(int outputs, int inputs, bool unitByte = true);

    /// The answer to a frame, or none when the frame is not an OSD command.
    std::optional<QList<QByteArray>> answer(const QByteArray &frame);

    Port output(int port) const;
    void setOutput(int port, const Port &value);
    /// Display state of an input (0x87 with bit 6).
    int inputDisplay(int input) const;
    void setInputDisplay(int input, int on);
    /// The time-sync digits last sent to port 254 (empty until then).
    QByteArray timeSync() const;

    /// The mode-store report a unit sends by itself (after a mode was stored or recalled on the
    /// device): 0x88 [unit, port, recall << 7, mode].
    static QByteArray ModeStoreReport(int port, bool recall, int mode, int unit = 0);

  private:
    struct OutputState {
        Port now;
        std::array<std::optional<Port>, kModes> modes;
        QByteArray pendingBlock; ///< 0x84 data of a block whose last frame has not come yet
    };
    std::vector<OutputState *> portsOf(int port);
    QList<QByteArray> read(std::uint8_t command, int port, const QByteArray &d);
    void write(std::uint8_t command, OutputState &state, const QByteArray &d);
    QByteArray answerFrame(std::uint8_t command, const QByteArray &data) const;

    mutable std::mutex m_lock;
    std::vector<OutputState> m_outputs;
    std::vector<int> m_inputDisplay;
    QByteArray m_timeSync;
    bool m_unitByte = true;
};
