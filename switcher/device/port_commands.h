#pragma once
// Builders of the switching, system, port, picture, EDID and CEC commands.  Each returns the frame and
// what it awaits and sends nothing; values a sender looks up in the program state (matrix size, board
// models) are arguments here.  A builder is named after its sender without a leading "Send"
// (SendPortType -> Commands::PortType, QueryOutputStatus -> Commands::QueryOutputStatus); a refused
// argument gives an invalid command or an empty list.
//
// Data byte conventions: a port is its 0-based number, 254 addresses every port of a side; the flags
// byte of port commands holds bit 7 read, bit 6 input side, bit 5 alternate value.
#include "switcher/link/device_command.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>

namespace Commands {

inline constexpr std::uint8_t kCmdLcmText = 0x44;
inline constexpr std::uint8_t kCmdInputSelectMask = 0x45;
inline constexpr std::uint8_t kCmdPortOptionBits = 0x46;
inline constexpr std::uint8_t kCmdPortOption = 0x49;
inline constexpr std::uint8_t kCmdChainSetting = 0x95;
inline constexpr std::uint8_t kCmdBoardVersion = 0x96;
inline constexpr std::uint8_t kCmdModuleSettings = 0x9A;
inline constexpr std::uint8_t kCmdModuleAtCommand = 0x9B;
inline constexpr std::uint8_t kCmdPortType = 0xB0;
inline constexpr std::uint8_t kCmdPortFormat = 0xB1;
inline constexpr std::uint8_t kCmdInputPicture = 0xB2;
inline constexpr std::uint8_t kCmdOutputPicture = 0xB3;
inline constexpr std::uint8_t kCmdB5 = 0xB5;
inline constexpr std::uint8_t kCmdOutputStatus = 0xB7;
inline constexpr std::uint8_t kCmdEdidBlock = 0xB8;
inline constexpr std::uint8_t kCmdTerminalType = 0xB9;
inline constexpr std::uint8_t kCmdBE = 0xBE;
inline constexpr std::uint8_t kCmdEdidMode = 0xC2;
inline constexpr std::uint8_t kCmdC4 = 0xC4;
inline constexpr std::uint8_t kCmdAudioRoute = 0xD3;
inline constexpr std::uint8_t kCmdCec = 0xD5;
inline constexpr std::uint8_t kCmdCecAutoPower = 0xD6;
inline constexpr std::uint8_t kCmdD7 = 0xD7;
inline constexpr std::uint8_t kCmdError = 0xFF;

inline constexpr int kEdidSize = 256;
inline constexpr int kEdidBlockSize = 16;

// Switching and system commands.

/// Route (0x01, or 0xD3 for audio): input, then the output number on a large matrix, else the bit
/// 1 << output, so an output above 7 is refused there.
DeviceCommand Route(int output, int input, bool largeMatrix, bool audioControl);
DeviceCommand MultiRoute(const QByteArray &pairs);
/// One input routed to one output (0-based), a pair of a multi-route payload.
struct RoutePair {
    int input = 0;
    int output = 0;
};
/// The first byte of a multi-route payload, its form: one route [0, input, output]; a list of
/// (input, output) pairs [1, input, output, ...]; one input to the outputs of a mask [2, input,
/// mask bytes...], output k at bit 0x80 >> (k mod 8) of mask byte k / 8.
inline constexpr std::uint8_t kMultiRouteOne = 0;
inline constexpr std::uint8_t kMultiRoutePairs = 1;
inline constexpr std::uint8_t kMultiRouteMask = 2;
/// The most pairs one multi-route frame carries: with its leading byte, 103 data bytes.
inline constexpr int kMaxPairsPerFrame = 51;
/// The pairs in order as multi-route frames [1, input, output, ...] of at most kMaxPairsPerFrame
/// pairs each; none for no pairs.  A port above 255 is refused (an empty list).
DeviceCommands MultiRoutePairs(const QList<RoutePair> &pairs);
/// The routes a multi-route payload (its form byte first) makes, in any of the three forms; none
/// for an unknown form or a payload too short for its form.
QList<RoutePair> MultiRouteTargets(const QByteArray &payload);
DeviceCommand LcmText(const QByteArray &data);
/// 0x95: 0 for a read, else 1; then b, a.  The read-all request is ChainSetting(true, 0, 0).
DeviceCommand ChainSetting(bool read, std::uint8_t a, std::uint8_t b);
DeviceCommand RequestBoardVersion(std::uint8_t boardType, std::uint8_t index);
DeviceCommand RequestModuleSettings();
DeviceCommand ModuleAtCommand(const QByteArray &text);
/// 0x46 and 0x45 requests of the read-all sequence: sent without any wait.
DeviceCommand BuildPortOptionBitsRequest();
DeviceCommand BuildInputSelectMaskRequest();
DeviceCommand PortOptionMask(const std::array<std::uint8_t, 10> &mask);
DeviceCommand CmdBE(std::uint8_t value);
DeviceCommand CmdD7(int kind, std::uint8_t value);

// Port option commands 0x49: port, flags, sub-function, value.

DeviceCommand QueryPortOption(std::uint8_t port);
DeviceCommand SetPortOption5(std::uint8_t port, std::uint8_t on);
DeviceCommand SetPortOption3(std::uint8_t port, std::uint8_t on);
DeviceCommand InputBind(int on);
DeviceCommand ReportUpward(int on);
DeviceCommand IrControl(int on);
DeviceCommand NPlusOneBind(int on);

// Port commands with three data bytes: port, flags, value.

DeviceCommand PortFormat(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value);
/// The value SendPortFormat puts on the wire: a write of a VGA output's own format (board type 6) uses
/// the board's own numbering.
std::uint8_t TranslatePortFormatValue(
    std::uint8_t value, bool read, bool input, bool alternate, int outputBoardType, int outputBoardModel);
DeviceCommand CmdC4(std::uint8_t port, bool read, std::uint8_t value);
DeviceCommand CmdB5(std::uint8_t port, bool read, bool input, std::uint8_t value);
DeviceCommand EdidMode(bool read, std::uint8_t port, std::uint8_t value);

// Commands that await an answer.

/// 0xB0 port type: awaited only for a read; the value travels modulo 17 (0 for a read).
DeviceCommand PortType(std::uint8_t port, bool read, bool input, bool alternate, int value);
DeviceCommand TerminalType(std::uint8_t port, bool read, std::uint8_t value);
/// 0xB7 status read; smallModel selects the longer form of the 4x4 and 8x8 wall models.
DeviceCommand QueryOutputStatus(std::uint8_t port, bool input, bool alternate, bool smallModel);
/// 0xB2 / 0xB3; value -1 asks for the current value.  A set replaces a set of the same value
/// still waiting in the send queue (WhileWaiting::Replace).
DeviceCommand InputPicture(std::uint8_t port, bool read, bool input, int parameter, int value);
DeviceCommand OutputPicture(std::uint8_t port, bool read, bool input, int parameter, int value);
/// 0xB3 one step up (direction 1 or more) or down, without an answer.
DeviceCommand OutputPictureStep(std::uint8_t port, bool read, bool input, int parameter, int direction);

/// 16 frames of 16 bytes each, block 0 first.
DeviceCommands EdidRead(std::uint8_t output);
/// 16 frames per selected input (selectedInputs[k] != 0), inputs in ascending order; empty unless the
/// EDID holds exactly 256 bytes.
DeviceCommands EdidWrite(const QByteArray &edid, const QList<std::uint8_t> &selectedInputs);

// CEC commands 0xD5: port, b, then an HDMI-CEC message.

DeviceCommand CecCommandA(std::uint8_t b, std::uint8_t port);
/// Input side: Set Stream Path or Standby; output side: Text View On then Active Source, or Standby.
DeviceCommands CecCommandB(bool inputSide, bool on, std::uint8_t b, std::uint8_t port);
DeviceCommand CecCommandC(bool up, std::uint8_t b, std::uint8_t port);
DeviceCommand CecAutoPower(bool on);

} // namespace Commands
