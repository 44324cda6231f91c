#pragma once
// Builders of the on-screen-display (OSD) commands 0x80 to 0x89, 0xD7 (OSD of an input) and 0xBB, and
// of the video-wall commands 0x90 to 0x93, 0x97 to 0x99, 0xBA and 0xD8.  Same rules as port_commands.h:
// each returns the frames and what they await and sends nothing; a builder is named after its sender
// without a leading "Send", and the Build...Frame functions give only a frame's bytes.
#include "switcher/link/device_command.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace Commands {

inline constexpr std::uint8_t kCmdOsdBkTransparent = 0x80;
inline constexpr std::uint8_t kCmdOsdPosition = 0x81;
inline constexpr std::uint8_t kCmdOsdFont = 0x82;
inline constexpr std::uint8_t kCmdOsdColour = 0x83;
inline constexpr std::uint8_t kCmdOsdConfig = 0x84;
inline constexpr std::uint8_t kCmdOsdLine = 0x85;
inline constexpr std::uint8_t kCmdOsdAlpha = 0x86;
inline constexpr std::uint8_t kCmdOsdDisplay = 0x87;
inline constexpr std::uint8_t kCmdOsdModeStore = 0x88;
inline constexpr std::uint8_t kCmdOsdSize = 0x89;
inline constexpr std::uint8_t kCmdOsdGlyph = 0xBB;
inline constexpr std::uint8_t kCmdInputOsdDisplay = 0xD7;

inline constexpr std::uint8_t kCmdSplice = 0x90;
inline constexpr std::uint8_t kCmdBezel = 0x91;
inline constexpr std::uint8_t kCmdSyncLock = 0x92;
inline constexpr std::uint8_t kCmdWallConfig = 0x93;
inline constexpr std::uint8_t kCmdSaveScenario = 0x97;
inline constexpr std::uint8_t kCmdLoadScenario = 0x98;
inline constexpr std::uint8_t kCmdScenarioList = 0x99;
inline constexpr std::uint8_t kCmdMirror = 0xBA;
inline constexpr std::uint8_t kCmdTestPattern = 0xD8;

inline constexpr int kOsdConfigDataPerFrame = 74;
inline constexpr int kOsdLineMaxText = 251;
inline constexpr int kOsdGlyphBytes = 32;
/// The length byte of a frame caps the wall configuration at 255 data bytes.
inline constexpr int kWallConfigMaxData = 255;

/// The nine header bytes of every OSD configuration frame (command 0x84).
struct OsdConfigHeader {
    std::uint8_t port = 0;
    int textMode = 0;          ///< flags bits 0-1: 0 Normal, 1 3x3, 2 3x4
    bool selfClocking = false; ///< flags bit 2
    bool hidden = false;       ///< flags bit 4: hidden OSD
    std::uint8_t date = 0;     ///< date format x 16 + date line
    std::uint8_t time = 0;     ///< time format x 16 + time line
    std::uint8_t updateSeconds = 0;
    std::uint8_t saveMinutes = 0;
    std::uint8_t dateColumn = 0;
    std::uint8_t timeColumn = 0;
    std::uint8_t idRow = 0; ///< byte 8: 0 in the obvious form, ID row x 16 + 5 in the hidden form
};

// OSD commands.

DeviceCommand OsdBkTransparent(std::uint8_t port, std::uint8_t on);
/// Absolute: x and y in pixels, big-endian; relative: the place code (bits 0-1 horizontal, bits 2-3
/// vertical) and zeros.  Awaits its echo.
DeviceCommand OsdPosition(std::uint8_t port, bool absolute, int place, int x, int y);
DeviceCommand OsdFont(std::uint8_t port, std::uint8_t font, std::uint8_t size);
/// A 24-bit colour value, sent low byte first; white (FF FF FF) and black (0) are sent as FE FE FE
/// and 01 01 01.
DeviceCommand OsdColour(std::uint8_t port, std::uint8_t selector, std::uint32_t colour);
QByteArray BuildOsdConfigFrame(const OsdConfigHeader &header, bool read, bool last, const QByteArray &data);
/// Write form: the data in frames of at most 74 bytes, the last one marked, each awaiting its echo.
DeviceCommands OsdConfig(const OsdConfigHeader &header, const QByteArray &data);
/// Read form: port, 0x80 and twelve zeros, without an answer awaited.
DeviceCommand OsdConfigRead(std::uint8_t port);
/// port, mode AND 3 (0x23 for mode -1), b2, b3, then at most 251 text bytes.
QByteArray
BuildOsdLineFrame(std::uint8_t port, int mode, std::uint8_t b2, std::uint8_t b3, const QByteArray &text);
/// Awaits its echo while the OSD page is busy (osdBusy), else is sent without any wait.
DeviceCommand
OsdLine(std::uint8_t port, int mode, std::uint8_t b2, std::uint8_t b3, const QByteArray &text, bool osdBusy);
DeviceCommand OsdAlpha(std::uint8_t port, std::uint8_t alpha);
/// Read form of 0x86: port, 0x80, 0.
QByteArray BuildOsdAlphaFrame(std::uint8_t port);
/// 0x87 for an output, 0xD7 for an input.
DeviceCommand OsdDisplay(std::uint8_t port, bool inputSide, std::uint8_t on);
DeviceCommand OsdModeStore(std::uint8_t target, bool recall, std::uint8_t mode);
DeviceCommand OsdSize(std::uint8_t port, std::uint8_t width, std::uint8_t height);
DeviceCommand OsdGlyph(bool read,
                       std::uint8_t port,
                       std::uint8_t glyph,
                       const std::array<std::uint8_t, kOsdGlyphBytes> &bytes);
/// The read forms of one port's OSD settings, in the order the page expects the answers.
DeviceCommands RequestOsdSettings(std::uint8_t port);

// Video-wall commands.

DeviceCommand
Splice(std::uint8_t output, std::uint8_t rows, std::uint8_t columns, std::uint8_t row, std::uint8_t column);
/// values are bytes 2 to 11 of the long form.  Length 12: output, 0, the ten values; length 9: output, 0,
/// bytes 2 to 7, then byte 9 as byte 8.  Empty for any other length.
QByteArray BuildSpliceFrame(std::uint8_t output, const std::array<std::uint8_t, 10> &values, int length);
DeviceCommand SpliceExt(std::uint8_t output, const std::array<std::uint8_t, 10> &values, int length);
DeviceCommand
Bezel(std::uint8_t output, std::uint8_t left, std::uint8_t right, std::uint8_t top, std::uint8_t bottom);
DeviceCommand SyncLock(std::uint8_t output, bool flag, std::uint8_t value);
/// The caller's bytes; refused (invalid) beyond 255 bytes.
DeviceCommand WallConfig(const QByteArray &data);
DeviceCommand SaveScenarioOnDevice(std::uint8_t n);
DeviceCommand LoadScenarioOnDevice(std::uint8_t n);
DeviceCommand RequestScenarioList();
DeviceCommand Mirror(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value);
DeviceCommand TestPattern(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value);

} // namespace Commands
