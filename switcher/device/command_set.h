#pragma once
// One sender per device command.  A sender looks up what it needs in the program state, builds its
// frames with the pure builders of port_commands.h and osd_wall_commands.h, and hands each to the queue
// plugged in with setQueue (LinkCommandQueue of link_command_queue.h for the device links).  Senders only
// queue, never wait; they return true when every frame was queued (a sender of several frames stops at the
// first one refused) and false when the arguments were refused, no queue is plugged in or the link refused.
// User-interface thread only.
#include "switcher/link/device_command.h"
#include "switcher/wall/osd_wall_commands.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdint>
#include <functional>

struct MatrixState;
class PortTables;

class CommandSet {
  public:
    /// The link's queueing: true when the command was queued for the link that carries commands.
    using Queue = std::function<bool(const DeviceCommand &command)>;

    CommandSet(const MatrixState &state, const PortTables &tables) : m_state(state), m_tables(tables) {}

    void setQueue(Queue queue) { m_queue = std::move(queue); }
    bool queue(const DeviceCommand &command) const;
    bool queueAll(const DeviceCommands &commands) const;

    // Switching and system commands.
    bool SendRoute(int output, int input);
    bool SendMultiRoute(const QByteArray &pairs);
    bool SendLcmText(const QByteArray &data);
    bool SendChainSetting(bool read, std::uint8_t a, std::uint8_t b);
    bool RequestBoardVersion(std::uint8_t boardType, std::uint8_t index);
    bool RequestModuleSettings();
    bool SendModuleAtCommand(const QByteArray &text);
    bool RequestPortOptionBits();
    bool RequestInputSelectMask();
    bool SendPortOptionMask(const std::array<std::uint8_t, 10> &mask);
    bool SendCmdBE(std::uint8_t value);
    bool SendCmdD7(int kind, std::uint8_t value);

    // Port option commands.
    bool QueryPortOption(std::uint8_t port);
    bool SetPortOption5(std::uint8_t port, std::uint8_t on);
    bool SetPortOption3(std::uint8_t port, std::uint8_t on);
    bool SendInputBind(int on);
    bool SendReportUpward(int on);
    bool SendIrControl(int on);
    bool SendNPlusOneBind(int on);

    // Port commands.
    bool SendPortFormat(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value);
    bool SendCmdC4(std::uint8_t port, bool read, std::uint8_t value);
    bool SendCmdB5(std::uint8_t port, bool read, bool input, std::uint8_t value);
    bool SendEdidMode(bool read, std::uint8_t port, std::uint8_t value);
    /// A write with readBack is followed by a read of the type or format, unless the board cannot
    /// report it.  Returns the result of the write.
    bool SendPortType(std::uint8_t port, bool read, bool input, bool alternate, int value, bool readBack);
    bool SendTerminalType(std::uint8_t port, bool read, std::uint8_t value);
    /// Sends nothing and returns false when awaited is 0.
    bool QueryOutputStatus(std::uint8_t port, int awaited, bool input, bool alternate);
    bool SendInputPicture(std::uint8_t port, bool read, bool input, int parameter, int value);
    bool SendOutputPicture(std::uint8_t port, bool read, bool input, int parameter, int value);
    bool SendOutputPictureStep(std::uint8_t port, bool read, bool input, int parameter, int direction);
    bool SendEdidRead(std::uint8_t output);
    /// edid: the 256 bytes the EDID window parsed from its view (it reports an empty view itself);
    /// false without sending for any other size.
    bool SendEdidWrite(const QByteArray &edid, const QList<std::uint8_t> &selectedInputs);

    // CEC.
    bool SendCecCommandA(int ignored, std::uint8_t b, std::uint8_t port);
    bool SendCecCommandB(bool inputSide, bool on, std::uint8_t b, std::uint8_t port);
    bool SendCecCommandC(bool up, std::uint8_t b, std::uint8_t port);
    bool SendCecAutoPower(bool on);

    // OSD.
    bool SendOsdBkTransparent(std::uint8_t port, std::uint8_t on);
    bool SendOsdPosition(std::uint8_t port, bool absolute, int place, int x, int y);
    bool SendOsdFont(std::uint8_t port, std::uint8_t font, std::uint8_t size);
    bool SendOsdColour(std::uint8_t port, std::uint8_t selector, std::uint32_t colour);
    /// The write form in frames of 74 data bytes, or the read form of header.port.
    bool SendOsdConfig(const Commands::OsdConfigHeader &header, bool read, const QByteArray &data);
    bool SendOsdLine(std::uint8_t port, int mode, std::uint8_t b2, std::uint8_t b3, const QByteArray &text);
    bool SendOsdAlpha(std::uint8_t port, std::uint8_t alpha);
    bool SendOsdDisplay(std::uint8_t port, bool inputSide, std::uint8_t on);
    bool SendOsdModeStore(std::uint8_t target, bool recall, std::uint8_t mode);
    bool SendOsdSize(std::uint8_t port, std::uint8_t width, std::uint8_t height);
    bool SendOsdGlyph(bool read,
                      std::uint8_t port,
                      std::uint8_t glyph,
                      const std::array<std::uint8_t, Commands::kOsdGlyphBytes> &bytes);
    bool RequestOsdSettings(std::uint8_t port);

    // Video wall.
    bool SendSplice(
        std::uint8_t output, std::uint8_t rows, std::uint8_t columns, std::uint8_t row, std::uint8_t column);
    bool SendSpliceExt(std::uint8_t output, const std::array<std::uint8_t, 10> &values, int length);
    bool SendBezel(
        std::uint8_t output, std::uint8_t left, std::uint8_t right, std::uint8_t top, std::uint8_t bottom);
    bool SendSyncLock(std::uint8_t output, bool flag, std::uint8_t value);
    /// false without sending beyond 255 bytes.
    bool SendWallConfig(const QByteArray &data);
    bool SaveScenarioOnDevice(std::uint8_t n);
    bool LoadScenarioOnDevice(std::uint8_t n);
    bool RequestScenarioList();
    bool SendMirror(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value);
    bool SendTestPattern(std::uint8_t port, bool read, bool input, bool alternate, std::uint8_t value);

  private:
    const MatrixState &m_state;
    const PortTables &m_tables;
    Queue m_queue;
};
