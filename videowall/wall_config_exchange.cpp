/*
 * Turns a wall into per-unit configuration frames and puts the units' replies back together into
 * one configuration. On the way out, a table built from the wall is cut by output range, outputs
 * become unit-local, and the frames are queued. On the way back, Feed makes outputs global again
 * and files entries by number, so replies may arrive in any order. A read resets the reassembly
 * before its requests go out, because a completed assembly stays closed until then. A completed
 * configuration leaves through a queued call, which lets the page rebuild its wall outside the
 * reply's handling.
 */
#include "videowall/wall_config_exchange.h"

#include "videowall/videowall_commands.h"
#include "videowall/videowall_state.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcWallConfig, "veltaro.videowall.wallconfig")

using namespace WallConfigFormat;

constexpr int kReplyCounts = 3;
// Also the value Feed refuses as a count, row or column number.
constexpr int kByteMax = 255;

bool isByte(int value) {
    return value >= 0 && value <= kByteMax;
}

/// Every value of the first `count` screens fits the entry's single bytes.
bool fitsEntryBytes(const VideoWall &wall, int count, const std::function<int(int output)> &inputOf) {
    // The values are tested while still int, because narrowing them to a byte would hide an
    // overflow. The caller must keep count within the panel count, as the index is not checked
    // here.
    for (int k = 0; k < count; ++k) {
        const PanelRecord &p = wall.panels()[std::size_t(k)];
        const int input = inputOf ? inputOf(p.outputPort) : p.inputPort;
        for (const int value :
             {p.anchorIndex, p.outputPort, p.bezelLeft, p.bezelRight, p.bezelTop, p.bezelBottom, input})
            if (!isByte(value))
                return false;
    }
    return true;
}

/// The length rules a reply body must meet; the entries are cut in 9-byte steps within it.
bool lengthAccepted(qsizetype n, int count, bool longForm, const WallReplyRules &rules) {
    // An upper limit here, not an exact length: for count 8, up to 35 bytes pass.
    if (longForm)
        return n <= 4 * count + kReplyCounts;
    if (rules.pictureOnly)
        return (n - kReplyCounts) % kEntryBytes == 0;
    // Here count fixes the length exactly: 8 screens need 35 bytes, or 43 with the marker.
    const int perEntry = rules.layoutMarkerAF ? 5 : 4;
    return n == perEntry * count + kReplyCounts;
}

} // namespace

QByteArray FilterWallEntriesForUnit(const WallGroupTable &config, const ChainTable &chain, int unit) {
    QByteArray out;
    if (unit >= 0 && unit < chain.count) {
        const ChainDeviceRecord &r = chain.units[std::size_t(unit)];
        for (std::size_t k = 0; k < config.entries.size(); ++k) {
            WallGroupEntry e = config.entries[k];
            if (e.output < r.firstOutput || e.output >= r.firstOutput + r.outputCount)
                continue;
            // With a unit whose first output is 8, global output 10 is written as 2; Feed adds the
            // 8 back.
            e.output = std::uint8_t(e.output - r.firstOutput);
            AppendWallEntry(out, e);
            // The number is the entry's place in the whole table, not in this unit's share, so the
            // receiver can merge the shares. It fits a byte because WallConfigWrites limits the
            // table first.
            out.append(char(k + 1));
        }
    }
    return out.isEmpty() ? QByteArray(kEntryBytes, '\0') : out;
}

std::optional<DeviceCommands> WallConfigWrites(const WallGroupTable &config, const ChainTable &chain) {
    const qsizetype count = qsizetype(config.entries.size());
    if (count > kMaxScreens || !isByte(config.rows) || !isByte(config.columns))
        return std::nullopt;
    DeviceCommands writes;
    for (int k = 0; k < chain.count; ++k) {
        const QByteArray entries = FilterWallEntriesForUnit(config, chain, k);
        // One unit over the limit drops the frames already built too, so the chain is not given
        // half a wall.
        if (entries.size() > kMaxUnitEntries * kEntryBytes)
            return std::nullopt;
        QByteArray data;
        // The mask keeps the top bit clear, since 0x80 in this byte turns the frame into a read
        // request.
        data.append(char(chain.unitIdOf(k))).append('\0').append(char(k & 0x7F));
        data.append(char(count)).append(char(config.rows)).append(char(config.columns));
        const DeviceCommand write = VideoWallCommands::WallConfig(data + entries);
        if (!write.isValid())
            return std::nullopt;
        writes.append(write);
    }
    return writes;
}

DeviceCommands WallConfigReads(const ChainTable &chain) {
    DeviceCommands reads;
    for (int k = 0; k < chain.count; ++k) {
        const char data[] = {char(chain.unitIdOf(k)), 0, char(CommandBytes::kPortRead), 0, 0, 0};
        // The length is passed explicitly because the data holds zero bytes, which would end a
        // plain C string.
        reads.append(VideoWallCommands::WallConfig(QByteArray(data, sizeof data)));
    }
    return reads;
}

// ---- reassembly ---------------------------------------------------------------------------------

void WallConfigAssembly::Reset() {
    // The slots may keep old entries: a configuration completes once the bits of all its numbers
    // are set again, and by then those slots are rewritten.
    m_numbers.reset();
    m_received = 0;
    m_completed = false;
}

WallConfigAssembly::Outcome WallConfigAssembly::Feed(
    const QByteArray &body, bool longForm, int unit, const ChainTable &chain, const WallReplyRules &rules) {
    const qsizetype n = body.size();
    if (n < kReplyCounts)
        return Outcome::Bad;
    // Goes through an unsigned byte, as a signed char would turn 0xFF into -1.
    const auto byte = [&body](qsizetype i) { return int(std::uint8_t(body[i])); };
    const int count = byte(0);
    const int rows = byte(1);
    const int columns = byte(2);
    if (!lengthAccepted(n, count, longForm, rules))
        return Outcome::Bad;
    const auto sideAccepted = [&rules](int side) {
        return side >= 1 && side <= rules.maxSide && side != kByteMax;
    };
    if (count == 0 || count == kByteMax || !sideAccepted(rows) || !sideAccepted(columns))
        return Outcome::Bad;
    // Other units' counts are checked above but not stored. Their entries may come first; they are
    // kept, and the result is Waiting while the count is still 0.
    if (unit == 0) {
        m_count = count;
        m_rows = rows;
        m_columns = columns;
    }
    const std::uint8_t first = std::uint8_t(chain.firstOutput(unit));
    // Rounds down: 32 bytes after the counts give 3 entries, and the last 5 bytes are not read.
    const qsizetype carried = (n - kReplyCounts) / kEntryBytes;
    bool bad = false;
    for (qsizetype i = 0; i < carried; ++i) {
        const qsizetype at = kReplyCounts + i * kEntryBytes;
        const int number = byte(at + kWallEntryFullBytes);
        // Numbers start at 1, so zero marks no entry and would index slot -1. Entries stored
        // earlier in this body stay.
        if (number == 0) {
            bad = true;
            break;
        }
        WallGroupEntry e = ReadWallEntry(body, at);
        e.output = std::uint8_t(e.output + first);
        // A repeated number replaces its entry without raising the tally. Numbers reach 255 at
        // most, well inside the slots.
        if (!m_numbers.test(std::size_t(number - 1))) {
            m_numbers.set(std::size_t(number - 1));
            ++m_received;
        }
        m_slots[std::size_t(number - 1)] = e;
    }
    if (m_completed || m_count == 0 || m_received != m_count)
        return Outcome::Waiting;
    // The tally alone is not enough: with count 3, numbers 1, 2 and 5 also make three, yet entry 3
    // is missing.
    bool allPresent = true;
    for (int k = 0; k < m_count; ++k)
        allPresent = allPresent && m_numbers.test(std::size_t(k));
    if (!bad && allPresent) {
        m_completed = true;
        return Outcome::Complete;
    }
    return carried == 1 ? Outcome::Ignored : Outcome::Bad;
}

// Meant for use after Complete. It copies, so later replies that overwrite slots do not touch the
// result.
WallGroupTable WallConfigAssembly::take() const {
    WallGroupTable config;
    config.rows = m_rows;
    config.columns = m_columns;
    config.entries.assign(m_slots.begin(), m_slots.begin() + m_count);
    return config;
}

// ---- the program's exchange ---------------------------------------------------------------------

WallConfigExchange::WallConfigExchange(VideoWallState &state, Seams seams)
    : m_state(state), m_seams(std::move(seams)) {}

bool WallConfigExchange::SendWallConfigToUnits(const VideoWall &wall,
                                               const std::function<int(int output)> &inputOf) {
    // The smallest of the three keeps the panel index valid and leaves out screens beyond the
    // known outputs.
    const int count = std::min({wall.available(), m_state.gi_OutputNum, wall.panelCount()});
    std::optional<DeviceCommands> writes;
    // The byte check must come before the table is built. An empty writes then covers both kinds
    // of refusal, this one and that of WallConfigWrites.
    if (count <= kMaxScreens && fitsEntryBytes(wall, count, inputOf)) {
        m_sent = BuildWallGroupTable(wall, m_state.gi_OutputNum, inputOf);
        writes = WallConfigWrites(m_sent, m_state.chain);
    }
    if (!writes) {
        qCWarning(lcWallConfig) << "wall of" << count
                                << "screens does not fit the units' configuration; not sent";
        information(text("Hint_CMD_TooLarge", "ERROR:receive data >2048 Bytes,it's too large!"), nullptr);
        return false;
    }
    // One queued frame is enough for true. With no units the list is empty, so the result is false
    // without a message.
    bool sent = false;
    for (const DeviceCommand &write : *writes)
        if (m_seams.send && m_seams.send(write))
            sent = true;
    return sent;
}

void WallConfigExchange::RequestWallConfig() {
    // Must precede the requests: numbers from an earlier read would count as received, and a
    // completed assembly would not complete again.
    m_rx.Reset();
    if (!m_seams.send)
        return;
    for (const DeviceCommand &read : WallConfigReads(m_state.chain))
        m_seams.send(read);
}

void WallConfigExchange::ParseWallConfigReply(const QByteArray &body, bool longForm, int unit) {
    const WallReplyRules rules{m_state.gbPictureOnly, m_state.gbLayoutMarkerAF, VideoWall::kWallProgramSide};
    switch (m_rx.Feed(body, longForm, unit, m_state.chain, rules)) {
    case WallConfigAssembly::Outcome::Complete: {
        WallGroupTable config = m_rx.take();
        // The context object belongs to the exchange, so pending calls are dropped with it and the
        // captured this stays valid. configReady is tested on delivery, as the page may have gone
        // by then.
        QMetaObject::invokeMethod(
            &m_queue,
            [this, config = std::move(config)] {
                if (configReady)
                    configReady(config);
            },
            Qt::QueuedConnection);
        break;
    }
    case WallConfigAssembly::Outcome::Bad:
        qCInfo(lcWallConfig) << "wall configuration reply of unit" << unit << "refused:" << body.toHex(' ');
        // The refusal is logged in any case, but the box appears just while the user is on the
        // page.
        if (m_seams.isPageCurrent && m_seams.isPageCurrent())
            information(text("Notification_NoDataSavedBefore", "No data saved before"),
                        nullptr,
                        text("String_TVWall", "Video Wall"));
        break;
    case WallConfigAssembly::Outcome::Waiting:
    case WallConfigAssembly::Outcome::Ignored:
        break;
    }
}

bool WallConfigExchange::ApplyWallConfigToWall(VideoWall &wall,
                                               const WallGroupTable &config,
                                               const QString &screenWord) const {
    const VideoWallProgram::PortTables &ports = m_state.ports;
    return ApplyWallConfig(wall, config, m_state.gi_OutputNum, screenWord, [&ports](int output) {
        const VideoWallProgram::OutputPortRecord *r = ports.output(output);
        // An output without a record gets default values instead of a null dereference.
        return r ? WallPanelDefaults{r->wallInput, r->boardType, r->outputFormat, r->mirror, r->testPattern}
                 : WallPanelDefaults{};
    });
}

void WallConfigExchange::ReportWallConfigRead(QWidget *page) const {
    QString message = text("Notification_ReadBoardDataSuccess", "Reading data ok");
    // Both texts go into one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    if (m_seams.isPageCurrent && m_seams.isPageCurrent())
        message = QStringLiteral("%1\r\n\r\n%2")
                      .arg(message,
                           text("Notification_ScrollMouse", "Tip: Use \"Ctrl+ Mouse Wheel\"to zoom in/out"));
    information(message, page);
}

QString WallConfigExchange::text(const char *key, const char *english) const {
    const QString fallback = QString::fromUtf8(english);
    // The English text also goes to the lookup, and stands alone when no lookup is set.
    return m_seams.text ? m_seams.text(QString::fromLatin1(key), fallback) : fallback;
}

// The seam takes caption before owner, the reverse of the order here.
void WallConfigExchange::information(const QString &message, QWidget *owner, const QString &caption) const {
    if (m_seams.information)
        m_seams.information(
            message, caption.isEmpty() ? text("String_AppName", "Video Wall Controller") : caption, owner);
}
