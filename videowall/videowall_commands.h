#pragma once
// Every command the video-wall program sends to its chain of units, as pure builders: each returns
// the frame with what it awaits and sends nothing (the pages hand the result to
// SwitcherLinks::SendCommand).  A builder is named after its sender without a leading "Send".
// Commands to a port carry the unit byte first and the unit-local port second, translated with the
// chain table; the checksum follows the plain rule for every command code.  Where the bytes agree
// with the matrix program's command, the framework's builder is used and named here too, so that
// this is the one place to look for the program's commands.
//
// A refused argument (an output no unit holds for a route, an EDID that does not parse, a read
// flag of 0 for 0xB7) gives an invalid command or an empty list.
#include "videowall/chain_table.h"

#include "switcher/device/port_commands.h"
#include "switcher/link/device_command.h"
#include "switcher/pages/firmware_upload.h"
#include "switcher/wall/osd_wall_commands.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>
#include <optional>

namespace VideoWallCommands {

inline constexpr std::uint8_t kCmdRoute = 0x01;
inline constexpr std::uint8_t kCmdSavePreset = 0x02;
inline constexpr std::uint8_t kCmdRecallPreset = 0x03;
inline constexpr std::uint8_t kCmdStatusReport = 0x11;
inline constexpr std::uint8_t kCmdStatusQuery = 0x12;
inline constexpr std::uint8_t kCmdOsd87 = 0x87;
inline constexpr std::uint8_t kCmdSplice = 0x90;
inline constexpr std::uint8_t kCmdBezel = 0x91;
inline constexpr std::uint8_t kCmdSyncLock = 0x92;
inline constexpr std::uint8_t kCmdWallConfig = 0x93;
inline constexpr std::uint8_t kCmdMultiRoute = 0x94;
inline constexpr std::uint8_t kCmdChain = 0x95;
inline constexpr std::uint8_t kCmdSaveLayout = 0x97;
inline constexpr std::uint8_t kCmdRecallLayout = 0x98;
inline constexpr std::uint8_t kCmdLayoutList = 0x99;
inline constexpr std::uint8_t kCmdFactoryReset = 0xAA;
inline constexpr std::uint8_t kCmdMirror = 0xBA;
inline constexpr std::uint8_t kCmdSignalTiming = 0xB6;
inline constexpr std::uint8_t kCmdSwitchOption = 0xC6;
inline constexpr std::uint8_t kCmdAudioOnly = 0xC5;
inline constexpr std::uint8_t kCmdUnitReport = 0xD4;
inline constexpr std::uint8_t kCmdInputSource = 0xD3;
inline constexpr std::uint8_t kCmdAutoPowerOn = 0xD6;
inline constexpr std::uint8_t kCmdTestPattern = 0xD8;
inline constexpr std::uint8_t kCmdLoopOut = 0xD9;

/// Time-outs of the program's commands.
inline constexpr int kDefaultMs = 2000;
inline constexpr int kPortMs = 1000;
inline constexpr int kWallMs = 40;
inline constexpr int kInputSideMs = 500;
/// The status query after a detection.
inline constexpr int kStatusQueryMs = 1000;

/// Request ids of SendRequest.
enum Request : int {
    REQ_FACTORY_RESET = 2000,
    REQ_READ_ALL = 2001,
    REQ_ROUTE_TO_ALL = 2045,
    REQ_RECALL_PRESET = 2046,
    REQ_SAVE_PRESET = 2047,
};

/// The read-all request: 0x95 [0, 0, 0, 0], awaiting unit 0's registration, 2000 ms (the chain
/// walk's start).
DeviceCommand ReadAll();
/// The command of a request id with its argument; none for an unknown id.  REQ_READ_ALL with k > 0
/// is the status query of unit k - 1.
std::optional<DeviceCommand> Request(int id, int argument);

/// The status query 0x12 [unit, 0] of one unit, awaiting its report 0x11 [unit, …].
DeviceCommand StatusQuery(int unit, int timeoutMs = kStatusQueryMs);

/// 0x95: the query form [unit, 0, 0, 0], awaiting the unit's registration 0x95 [unit, …], or the
/// setting form [255, 1, third, second], awaiting nothing.
DeviceCommand ChainSetting(bool query, std::uint8_t second, std::uint8_t third, std::uint8_t unit);

// ---- switching ----

/// 0x01 [unit, input, local output]; output 255 is [255, input, 255].  Without routeByNumber the
/// output byte is the bit 1 << local output.  Invalid when no unit holds the output.
DeviceCommand Route(const ChainTable &chain, int output, int input, bool routeByNumber);
/// 0x94 [255, pairs ...].
DeviceCommand MultiRoute(const QByteArray &pairs);
/// 0xD3 [unitId of record k, value, 0]: the audio output of a unit.  Invalid when the chain holds
/// no unit k (LoopOut as well).
DeviceCommand InputSource(const ChainTable &chain, int value, int k);
/// 0xD9 [unitId of record k, value, 0]: the loop output of a unit.
DeviceCommand LoopOut(const ChainTable &chain, int value, int k);
/// 0xC4 [port, (first × 2 + second) × 64, value], no unit byte.
DeviceCommand C4Flags(bool first, bool second, std::uint8_t port, std::uint8_t value);
/// 0xC6 [value]: the Switch page's option.
DeviceCommand SwitchOption(std::uint8_t value);

// ---- ports ----

/// 0xB0 [unit, local port, flags, type mod 17 (0 when reading)], awaiting the type or an error.
DeviceCommand PortType(const ChainTable &chain, int port, bool read, bool input, bool field, int type);
/// A type setting with its read-back: the type again when input and field are both set, else the
/// format (0xB1).
DeviceCommands PortTypeWithReadBack(const ChainTable &chain, int port, bool input, bool field, int type);
/// 0xB1, 0xBA, 0xD8: [unit, local port, flags, value]; 500 ms for the input side, else 1000 ms.
DeviceCommand PortFormat(const ChainTable &chain, int port, bool read, bool input, bool field, int value);
DeviceCommand Mirror(const ChainTable &chain, int port, bool read, bool input, bool field, int value);
DeviceCommand TestPattern(const ChainTable &chain, int port, bool read, bool input, bool field, int value);
/// 0xB7 read of a port's status; invalid when read is false.
DeviceCommand PortStatus(const ChainTable &chain, int port, bool read, bool input, bool field);
/// 0xB6 [unit of the input, local input, flags, value, 0 × 5].
DeviceCommand
SignalTiming(const ChainTable &chain, int input, bool read, bool inputSide, bool field, int value);
/// 0xB2 input-board picture value; value -1 is a query placeholder.  A set replaces a set of the
/// same value still waiting in the send queue, as the framework's does.
DeviceCommand
InputPicture(const ChainTable &chain, int port, bool read, bool input, int parameter, int value);
/// 0xD7 [second, first], 0xD8 [second, first] (the Settings page's two-byte form).
DeviceCommand CmdD7(std::uint8_t first, std::uint8_t second);
DeviceCommand CmdD8(std::uint8_t first, std::uint8_t second);

// ---- video wall ----

/// 0x90 [unit, local output, 0, rows, columns, row, column], 40 ms.
DeviceCommand Splice(const ChainTable &chain, int output, int rows, int columns, int row, int column);
/// 0x90 [unit, local output, flag × 128, ten values] (the extended splice).
DeviceCommand
SpliceExt(const ChainTable &chain, int output, bool flag, const std::array<std::uint8_t, 10> &values);
/// 0x91 [unit, local output, 0, left, right, top, bottom], 40 ms.
DeviceCommand Bezel(const ChainTable &chain, int output, int left, int right, int top, int bottom);
/// 0x92 [unit, local output, flag × 128, value], 40 ms.
DeviceCommand SyncLock(const ChainTable &chain, int output, bool flag, int value);
/// 0x93 with the caller's bytes; 2000 ms for a read (bit 7 of byte 2), which awaits the answer
/// 0x93 of the unit named in byte 0, else 200 ms, awaiting nothing.  Frames up to
/// 300 bytes.
DeviceCommand WallConfig(const QByteArray &data);
/// 0x97 [255, n] save, 4000 ms; 0x98 [255, n] recall, 6000 ms.
DeviceCommand SaveLayout(std::uint8_t n);
DeviceCommand RecallLayout(std::uint8_t n);

// ---- EDID ----

/// 16 reads of 0xB8 [unit, local output, 0x80, offset, 0 × 16].
DeviceCommands EdidRead(const ChainTable &chain, int output);
/// 16 writes of 0xB8 per selected input (selected[i] non-zero, i below inputCount) of the 256
/// bytes the EDID text holds; empty when the text does not parse.
DeviceCommands EdidWrite(const ChainTable &chain,
                         const QString &edidText,
                         const QList<std::uint8_t> &selected,
                         int inputCount);
/// 0xC2 [index, 0x40, index, mode].
DeviceCommand EdidMode(std::uint8_t index, std::uint8_t mode);

// ---- OSD ----

/// 0x87 [port, flag × 64, value].
DeviceCommand Cmd87(std::uint8_t port, bool flag, std::uint8_t value);

// ---- the framework's builders whose bytes this program shares ----

using Commands::CmdB5;           ///< 0xB5 [port, (first × 2 + second) × 64, value]
using Commands::ModuleAtCommand; ///< 0x9B: the network module's AT command, relayed
using Commands::OsdAlpha;
using Commands::OsdBkTransparent;
using Commands::OsdColour;
using Commands::OsdDisplay;
using Commands::OsdFont;
using Commands::OsdPosition;
using Commands::OsdSize;
using Commands::RequestModuleSettings; ///< 0x9A [0]: the network module's settings, relayed
using Commands::RequestScenarioList;   ///< 0x99 [0]: the layouts the device keeps

/// 0xB3 [port, flags, value] and 0xB9 [port, flags, value]: the framework's bytes, carrying no unit
/// byte; their answer is also taken in the units' shape (unit 0 first).
DeviceCommand OutputPicture(std::uint8_t port, bool read, bool input, int parameter, int value);
DeviceCommand TerminalType(std::uint8_t port, bool read, std::uint8_t value);

/// 0xFE: one block of a firmware file as a unit of the chain takes it, with a seven-byte header (the
/// target unit, two zero bytes, the block count and the block number, each high byte first) and 1 to
/// 128 bytes of the file, awaiting the echo of its header (a 14-byte frame) once.
inline constexpr int kFirmwareHeaderSize = 7;
DeviceCommand FirmwareBlock(std::uint8_t unit, int total, int number, const QByteArray &bytes);

} // namespace VideoWallCommands
