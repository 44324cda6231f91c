#pragma once
// The EDIDs of a fake switcher's ports and their transfer in 16-byte blocks (command 0xB8): each
// output reports the 256-byte EDID of the display on it (a base block of structure 1.3 with a
// 1920x1080p60 preferred timing and the display's name, and a CTA-861 extension), and each input
// keeps the EDID last written to it.  Frames are handled without the unit byte of a chain; the
// chain adds it.
//
//   read  [port, 0x80, offset, 16 bytes]   answered [port, 0x80, offset, the 16 bytes there]
//   write [port, 0x40, offset, 16 bytes]   kept, and answered with the same data (the echo the
//                                          program waits for)
#include <QByteArray>

#include <map>
#include <optional>

class FakeEdid {
  public:
    static constexpr int kSize = 256;
    static constexpr int kBlock = 16;

    /// A display's EDID: valid (header, checksums), named "VELTARO OUT<port + 1>", its HDMI
    /// address carrying the port.
    static QByteArray DisplayImage(int port);

    /// The answer to the data of a 0xB8 frame; none for a frame that is neither a read nor a
    /// write of a whole block.
    std::optional<QByteArray> answer(const QByteArray &data);

    /// The EDID every output reports instead of its display's (empty: each its own).
    void setOutputImage(const QByteArray &image);
    QByteArray outputImage(int output) const;
    /// What was written to an input (zeros where nothing was written).
    QByteArray inputImage(int input) const;

  private:
    QByteArray m_override;
    std::map<int, QByteArray> m_inputs;
};
