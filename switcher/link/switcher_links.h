#pragma once
// The device links of a switcher program and what every page sends through: the serial link and
// the network link (TCP client, TCP server or UDP), of which matrix_info.ctrl_mode chooses the one
// that carries commands.  SendCommand opens that link on demand, and a link that opens first asks
// the device for all its state (the read-all request), so the device always sees it before the
// command that opened the link.
//
// Threads: SendCommand, SendRequest, SendHexFromEdit, the settings and the queue clears may run on
// any thread (pages, the advanced-switching loop); SendCommand opens a closed link on the thread it
// runs on.  The Open, Close and Toggle functions are for the user-interface thread (the thread
// that created this object; debug builds check it).  Opening and closing are serialised, one opener
// at a time.  Every seam is called on the user-interface thread.
#include "platform/transport.h"
#include "switcher/link/device_command.h"
#include "switcher/link/expected_reply.h"
#include "switcher/link/link_context.h"
#include "switcher/link/link_texts.h"
#include "switcher/link/network_link.h"
#include "switcher/link/send_command.h"
#include "switcher/link/serial_link.h"

#include <functional>
#include <memory>
#include <mutex>

class SwitcherLinks;

/// Where the links reach the rest of the program.
struct SwitcherLinkSeams {
    /// Every received frame of the link that carries commands, in order (DispatchReply).
    std::function<void(LinkKind kind, const QByteArray &frame)> frameReceived;
    /// The traffic log of the string-debug console (AppendDebugLog).
    std::function<void(TrafficSide side, const QString &hexText)> trafficLogged;
    /// Message boxes (the posted UM_MSGBOX_INFO, _WARNING and _ERROR); see ShowLinkMessageBox.
    std::function<void(const LinkMessage &message)> messageBox;
    /// SetSerialConnectedState and SetNetworkConnectedState of the Switch page.
    std::function<void(LinkKind kind, bool connected)> connectedState;
    /// The serial link opened on a port, whatever opened it (a Switch page's status button, a
    /// command on the closed link, the firmware page, the chain-mode window): portName as the port
    /// lists show it ("COM5"), opened with the settings the port took (opened.port its device
    /// path).  The program is on that port now: it keeps it as the port used last and its lists
    /// show it.  Just before connectedState.  Empty: nobody is told.
    std::function<void(const QString &portName, const SerialLinkSettings &opened)> serialOpened;
    /// A command with clear-on-failure used up its attempts (the EDID and firmware pages report it).
    std::function<void(LinkKind kind, const QByteArray &frame)> commandGivenUp;
    /// A command went unanswered after its last attempt and the queue goes on (LinkEvents).
    /// Empty: nobody is told.
    std::function<void(LinkKind kind, const QByteArray &frame)> commandUnanswered;
    /// The device's error answer came while this command was in flight (LinkEvents), just before
    /// the error answer itself.  Empty: nobody is told.
    std::function<void(LinkKind kind, const QByteArray &frame)> commandRefused;
    /// The link that carries commands has sent everything queued and waits for nothing (it may
    /// have been given more since: commandLinkIdle tells).  Empty: nobody is told.
    std::function<void()> sendQueueDrained;
    /// The read-all request was queued: the dispatcher's first-report flags and the Switch page's
    /// "Reading..." line are reset here.
    std::function<void()> readAllStarted;
    /// The network link is about to open on the user-interface thread: puts the endpoint of the
    /// device to connect to in place (setNetworkEndpoint), or tells the user why there is none and
    /// returns false, and the link stays closed.  Empty: the endpoint set last.
    std::function<bool()> prepareNetworkEndpoint;
};

/// The pieces a program built on the framework may put in place of the framework's own.
struct LinkVariant {
    /// The network link's socket set-up (OpenNetworkSocket): an opened transport, or none after
    /// telling the user why.  Runs on the opening thread.
    std::function<std::unique_ptr<Transport>(SwitcherLinks &links, LinkStartOptions &options)>
        openNetworkSocket;
    /// The serial link's line parameters (ConfigureComPort); may change the stored indexes.
    std::function<SerialSettings(SerialLinkSettings &stored)> configureComPort;
    SendPacing serialPacing;
    SendPacing networkPacing;
    /// The read-all request: the first command of a link that opens for a command, and what
    /// SendRequest(REQ_READ_ALL, 0) sends.  None: the matrix-size request ReadAllRequestFrame,
    /// awaiting nothing, kReadAllTimeoutMs.
    std::optional<DeviceCommand> readAll;
    /// The command of any other request id for SendRequest; none for an id it does not know.
    /// Empty: RequestFrame with the default time-out.
    std::function<std::optional<DeviceCommand>(int id, int parameter)> requestFrame;
};

class SwitcherLinks {
  public:
    SwitcherLinks(SwitcherLinkSeams seams,
                  LinkVariant variant = {},
                  const LinkClock &clock = LinkClock::steady());
    ~SwitcherLinks();
    SwitcherLinks(const SwitcherLinks &) = delete;
    SwitcherLinks &operator=(const SwitcherLinks &) = delete;

    // ---- settings (filled by the settings store and the Switch page) ----
    /// matrix_info.ctrl_mode: 0 the serial link carries commands, 1 the network link, else none.
    void setCtrlMode(int mode);
    int ctrlMode() const { return m_ctrlMode.load(); }
    void setSerialSettings(const SerialLinkSettings &settings);
    SerialLinkSettings serialSettings() const;
    /// g_wcsCOMPort_Last: the port opened last.
    void setLastOpenedPort(const QString &port);
    QString lastOpenedPort() const;
    void setNetworkEndpoint(const NetworkEndpoint &endpoint);
    NetworkEndpoint networkEndpoint() const;
    void setTexts(const LinkTexts &texts);
    LinkTexts texts() const;

    // ---- sending ----
    /// Queues frame on the link that carries commands, opening it first when it is closed.  With
    /// reply, its own time-out applies; without, timeoutMs.  False when no link could take it.
    bool SendCommand(const QByteArray &frame,
                     const ExpectedReply *reply = nullptr,
                     int timeoutMs = ExpectedReply::kDefaultTimeoutMs);
    /// SendCommand of a built command, with its expected reply or its plain time-out, and its rule
    /// while one of its kind still waits (DeviceCommand::whileWaiting): a read merged with a
    /// waiting copy counts as sent.
    bool SendCommand(const DeviceCommand &command);
    /// Sends the command of a request id (LinkVariant::requestFrame, else send_command.h);
    /// REQ_READ_ALL with 0 starts the read-all.
    bool SendRequest(int id, int parameter);
    /// Sends each line of typed hexadecimal text as one raw packet; stops at the first failure.
    bool SendHexFromEdit(const QString &text);

    /// What OpenCommandLink found or did.
    enum class Opening {
        Open,    ///< the link was open, or opened now with its read-all request queued
        Failed,  ///< it could not be opened; the user has been told why
        NotTried ///< no link carries commands, or the serial port failed before and waits for the
                 ///< user to open it (SendCommand refuses it quietly then)
    };
    /// Opens the link that carries commands as SendCommand does when it is closed (the read-all
    /// request queued first), sending nothing else.  User-interface thread.
    Opening OpenCommandLink();
    /// Any thread: a read-all request was queued whose start (SwitcherLinkSeams::readAllStarted)
    /// the user-interface thread has not taken yet.
    bool readAllStarting() const { return m_readAllsPosted.load() > 0; }

    // ---- opening and closing ----
    /// Opens the selected serial port; an open link is closed instead when the port is unchanged.
    bool OpenSerialLink();
    /// Returns whether the link was open.
    bool CloseSerialLink();
    bool OpenNetworkLink();
    /// Closes a running network link, else opens it; returns the new state.
    bool ToggleNetworkLink();
    bool CloseNetworkSocket();
    /// The framework's network socket set-up from networkEndpoint().  A socket that binds (UDP, TCP
    /// server) takes the interface on the device's network, else the address localFallback gives.
    std::unique_ptr<Transport> OpenNetworkSocket(LinkStartOptions &options,
                                                 IpAddress (*localFallback)() = GetLocalIpAddress);

    void ClearSerialTxQueue();
    void ClearNetworkTxQueue();
    /// Empties the send queue of the link that does not carry commands.
    void ClearInactiveTxQueue();

    bool isSerialOpen() const { return m_serial.isRunning(); }
    bool isNetworkOpen() const { return m_network.isRunning(); }
    /// The link that carries commands (setCtrlMode) is open; false for a mode that names none.
    bool isCommandLinkOpen() const;
    /// Any thread: the link that carries commands has nothing to send and no command in flight
    /// (true for a mode that names none).
    bool commandLinkIdle() const;
    LinkContext &serialLink() { return m_serial; }
    LinkContext &networkLink() { return m_network; }

    /// Any thread: asks the user-interface thread to show a box captioned with the program's name.
    void postMessage(LinkMessage::Icon icon, const QString &text);

  private:
    LinkEvents eventsFor(LinkKind kind);
    bool queue(const QByteArray &frame, const ExpectedReply *reply, int timeoutMs, WhileWaiting whileWaiting);
    LinkContext *commandLinkLocked();
    bool openSerialLocked();
    bool closeSerialLocked();
    bool openNetworkLocked();
    bool closeNetworkLocked();
    void queueReadAll(LinkContext &link);
    void postReadAllStarted();
    DeviceCommand readAllCommand() const;
    void onFault(LinkKind kind, const LinkFault &fault);
    QString networkFaultText(const LinkFault &fault) const;
    void postConnectedState(LinkKind kind, bool connected);
    void postSerialOpened(const SerialLinkSettings &opened);
    void post(std::function<void()> call);
    void assertUiThread() const;

    const SwitcherLinkSeams m_seams;
    const LinkVariant m_variant;
    std::unique_ptr<PostedCalls> m_ui;

    mutable std::mutex m_settingsLock;
    SerialLinkSettings m_serialSettings;
    QString m_lastOpenedPort;
    NetworkEndpoint m_endpoint;
    LinkTexts m_texts;

    std::atomic<int> m_ctrlMode{1};
    std::mutex m_openerLock;         // one opener at a time, so the read-all request always comes first
    bool m_serialOpenFailed = false; // the open-failed latch of the serial link
    std::atomic<int> m_readAllsPosted{0};
    LinkContext m_serial;
    LinkContext m_network;
};
