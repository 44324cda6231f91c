#pragma once
// The wall configuration the chained units keep (command 0x93): the wall's count of used screens,
// its rows and columns and one 9-byte entry per used screen (the framework's 8-byte entry and the
// screen's 1-based number).  The program writes each unit the entries of its own outputs after
// every change of the wall, asks every unit for them after connecting and on the page's "Read"
// button, and rebuilds the wall once the replies of all units together hold every entry.
//
//   write, per unit k:  [unitId, 0, k & 0x7F, count, rows, columns, entries with unit-local outputs]
//                       (nine zero bytes for a unit without screens)
//   read, per unit:     [unitId, 0, 0x80, 0, 0, 0]
//   reply body:         count, rows, columns, entries with unit-local outputs
//
// The pure pieces (frames, the reassembly) stand alone; WallConfigExchange is the program's one
// object that sends, collects and hands a completed configuration to the Video Wall page.  The send
// side and the receive side keep separate buffers.  User-interface thread only.
#include "videowall/chain_table.h"

#include "switcher/link/device_command.h"
#include "switcher/wall/wall_state.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <bitset>
#include <functional>
#include <optional>

class QWidget;
struct VideoWallState;

namespace WallConfigFormat {
inline constexpr int kEntryBytes = 9;
inline constexpr int kHeaderBytes = 6;
/// A write frame's length byte carries 6 + 27 × 9 = 249 data bytes at most.
inline constexpr int kMaxUnitEntries = 27;
/// The count byte carries 254 screens at most (255 is refused by every reader).
inline constexpr int kMaxScreens = 254;
inline constexpr int kMaxNumbers = 1024;
} // namespace WallConfigFormat

/// The entries of `config` (entry k has number k + 1) whose output lies in unit `unit`'s range,
/// each with its output made unit-local; nine zero bytes when the unit has none.
QByteArray FilterWallEntriesForUnit(const WallGroupTable &config, const ChainTable &chain, int unit);

/// One write frame per registered unit, in table order.  None when the format cannot carry the
/// wall: more than 254 screens, more than 27 screens on one unit, or a leader, output, edge or
/// input above 255 (nothing of it is sent).  Empty without units.
std::optional<DeviceCommands> WallConfigWrites(const WallGroupTable &config, const ChainTable &chain);
/// One read request per registered unit, in table order.
DeviceCommands WallConfigReads(const ChainTable &chain);

/// What the first unit told about the form of its replies.
struct WallReplyRules {
    bool pictureOnly = false;    ///< the device variant: replies hold whole 9-byte entries
    bool layoutMarkerAF = false; ///< the layout list carried the 0xAF marker
    int maxSide = 32;
};

/// The reassembly of the units' replies (`g_WallConfigRx`): the numbers received, their entries
/// with global outputs, and the wall's count, rows and columns from unit 0's reply.
class WallConfigAssembly {
  public:
    enum class Outcome {
        Waiting,  ///< stored; more replies are needed
        Complete, ///< every entry 1 … count is present: take() the configuration (once)
        Bad,      ///< refused, or completes the count with a bad or missing entry: "No data saved before"
        Ignored,  ///< completes the count badly but carried one entry: nothing to say
    };

    /// Forgets every entry received (a new read, a layout recall on the device).
    void Reset();
    /// One reply body of unit `unit` (its index in the chain table).  A number received twice
    /// counts once; after a completion later replies never complete again until Reset.
    Outcome Feed(const QByteArray &body,
                 bool longForm,
                 int unit,
                 const ChainTable &chain,
                 const WallReplyRules &rules);
    /// The completed configuration: count entries in number order, outputs global.
    WallGroupTable take() const;

  private:
    int m_count = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_received = 0;
    bool m_completed = false;
    std::bitset<WallConfigFormat::kMaxNumbers> m_numbers;
    std::array<WallGroupEntry, WallConfigFormat::kMaxNumbers> m_slots{};
};

/// The program's exchange of the wall configuration with its units.
class WallConfigExchange {
  public:
    struct Seams {
        /// Queues a command on the link that carries commands.
        std::function<bool(const DeviceCommand &command)> send;
        /// The Video Wall page is the current tab.
        std::function<bool()> isPageCurrent;
        /// An information box: message, caption, owner (null: the main window).
        std::function<void(const QString &message, const QString &caption, QWidget *owner)> information;
        /// The language text of a key, or the English default.
        std::function<QString(const QString &key, const QString &english)> text;
    };

    WallConfigExchange(VideoWallState &state, Seams seams);

    /// The Video Wall page's handler of a completed configuration, filled while the page exists.
    /// Each completion reaches it as a queued call carrying the configuration by value.
    std::function<void(WallGroupTable config)> configReady;

    /// Builds the configuration from the wall's first min(available, outputs) screens (inputOf:
    /// the input an output shows; empty: the screen's own input) and writes each unit its frame.
    /// A wall the format cannot carry is refused with "Hint_CMD_TooLarge" and nothing is sent.
    /// False when nothing was sent.
    bool SendWallConfigToUnits(const VideoWall &wall, const std::function<int(int output)> &inputOf = {});
    /// Empties the reassembly and asks every unit for its configuration (button 5001 "Read", and
    /// the dispatcher's command 5001 after a connect).
    void RequestWallConfig();
    /// Forgets the replies received so far (a layout recalled on the device answers afresh).
    void ResetReassembly() { m_rx.Reset(); }
    /// A 0x93 reply as the dispatcher cut it: the body, the long form (the unit named by the
    /// reply) and the unit's index in the chain table.
    void ParseWallConfigReply(const QByteArray &body, bool longForm, int unit);

    /// Rebuilds `wall` from a completed configuration: its size and screens, each screen's input,
    /// type, format and mirror from its output's record.  False, with the wall unchanged, when the
    /// wall cannot be built.
    bool
    ApplyWallConfigToWall(VideoWall &wall, const WallGroupTable &config, const QString &screenWord) const;
    /// "Reading data ok", with the zoom tip while the page is the current tab, owned by the page.
    void ReportWallConfigRead(QWidget *page) const;

    /// The configuration last sent (`g_WallConfig` of the send side).
    const WallGroupTable &lastSent() const { return m_sent; }

  private:
    QString text(const char *key, const char *english) const;
    /// A box captioned with the program's name unless a caption is given.
    void information(const QString &message, QWidget *owner, const QString &caption = {}) const;

    VideoWallState &m_state;
    Seams m_seams;
    WallGroupTable m_sent;
    WallConfigAssembly m_rx;
    QObject m_queue; ///< the queued hand-overs die with the exchange
};
