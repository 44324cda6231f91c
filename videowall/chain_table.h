#pragma once
// The chain of video-wall units that share one link, and how the program's port numbers map onto
// them.  Inputs are numbered two per unit in chain order; outputs are numbered as the units report
// them, each unit owning the range that starts at its first output.  Every command to a port
// carries the unit byte first and the unit-local port second; every reply carries the answering
// unit's byte first.
//
// Plain data and pure functions; the program keeps one table (user-interface thread only).
#include "videowall/installation_detection.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

/// One registered unit.
struct ChainDeviceRecord {
    std::uint32_t unitId = 0;       ///< the unit byte of its 0x95 reply
    std::uint32_t outputCount = 0;  ///< byte 6 of its 0x95 reply
    std::uint32_t firstOutput = 0;  ///< byte 7: global index of its first output
    std::uint8_t autoPowerOn = 0;   ///< replies 0xD6 and 0xD4
    std::uint32_t noSignalMode = 0; ///< reply 0xD4 byte 2
    std::uint8_t testPatternOn = 0; ///< reply 0xD4 byte 3
};

/// A unit byte and the unit-local port of a command.
struct ChainPort {
    std::uint8_t unit = 0;
    std::uint8_t port = 0;
};

/// What a unit's 0x95 registration reply tells beyond its own record.
struct ChainRegistration {
    bool pictureOnly = false; ///< byte 0 bit 7
    bool firstUnit = false;   ///< the reply came from unit 0: the fields below are valid
    bool uhdFormatList = false;
    int modeCount = 0;         ///< byte 4
    int portCount = 0;         ///< byte 3
    std::uint8_t nextUnit = 0; ///< the unit the walk queries next
};

class ChainTable {
  public:
    static constexpr int kMaxUnits = 100;
    /// Unit byte that addresses every unit; port 254 every port, output 255 every output of a route.
    static constexpr std::uint8_t kAllUnits = 255;
    static constexpr std::uint8_t kAllPorts = 254;
    static constexpr std::uint8_t kAllOutputs = 255;

    std::array<ChainDeviceRecord, kMaxUnits> units{};
    int count = 0;
    bool detected = false;

    /// Empty: no unit, nothing resolves.
    void ClearChainTable();

    /// A global output number to its unit byte and local output; port 254 is every port of every
    /// unit.  None when no registered unit holds the output.
    std::optional<ChainPort> ResolveChainPort(std::uint8_t port) const;
    /// The same with the senders' fallback: an output no unit holds goes to unit 0 unchanged.
    ChainPort ResolveOrUnitZero(std::uint8_t port) const;
    /// The input rule: global input i is local input i mod 2 of the unit of record i / 2 (unit 0
    /// and the unchanged number beyond the table).
    ChainPort ResolveInput(int input) const;
    /// A port-addressed command's unit and local port: the input rule for the input side, the
    /// output ranges otherwise.
    ChainPort ResolvePort(std::uint8_t port, bool input) const;

    /// The reverse for replies: input port + unit × 2, or output port + the unit's first output.
    /// None for a unit without a record.
    std::optional<int> ToGlobalPortIndex(bool isInput, int port, int unit) const;
    /// First output of a registered unit; 0 for any other.
    int firstOutput(int unit) const;
    /// unitId of record k, as a unit byte (0 beyond the table).
    std::uint8_t unitIdOf(int k) const;

    /// Registers the unit a 0x95 reply (data after the unit byte) is about; none, and nothing
    /// changes, when the reply is not a registration (too short, bit 0 of byte 0 set, byte 1 or
    /// byte 2 zero) or the table is full.
    std::optional<ChainRegistration> RegisterUnit(int unit, const QByteArray &data);

    /// What the model detection reads: the units' output counts and the first unit's port count.
    ChainCounts counts() const;
    int inputCount() const { return 2 * count; }
    int outputCount() const;

    /// The port count unit 0 reported at the last detection.
    int portCount = 0;
};
