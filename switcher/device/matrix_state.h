#pragma once
// What is known of the connected matrix device beyond its ports (those are in PortTables): its size
// and model, the read-all progress, the values it reported and the page flags the command senders
// follow.  The CommandSet senders read it and the program's reply handling writes it.
// User-interface thread only.
#include <QString>

#include <array>
#include <cstdint>

struct MatrixState {
    static constexpr int kDefaultPresetCount = 8;

    // Set by the Switch page.
    bool gb_AudioControl = false;        ///< routes use opcode 0xD3
    bool gb_ChipTestRunning = false;     ///< the matrix-chip test runs
    bool gb_FactoryResetPending = false; ///< cleared by the first route report
    // Set by the OSD page.
    int gi_OsdBusyTicks = 0;     ///< while above 0, OSD text lines await their echo
    int gi_OsdTimeSyncCount = 3; ///< time-sync frames still to send; kept across page rebuilds

    // Matrix size and model (answer 0x95).
    bool gb_Matrix4x4 = false;
    bool gbWallModel8x8 = false;
    bool smallMatrix = false; ///< gb_Matrix4x4 or gbWallModel8x8
    bool largeMatrix = false; ///< more than 8 outputs: routes carry output numbers, not bit masks
    /// The device answered its size since the link opened or the last read-all began: only then is
    /// largeMatrix the device's, and a route frame built from it switches the output it names.
    bool sizeKnown = false;
    int gi_PresetCount = kDefaultPresetCount;
    int gi_ModelIndex = -1; ///< -1 no device identified yet, -2 not supported, else a model-table row
    int portSpan = 8;       ///< above 16 the 0x46 request is not sent; 0 skips the wall-group answer
    bool gbWallEntryInput = false;

    // Read-all progress.
    bool gb_DeviceIdentified = false; ///< the first route report after a read-all was handled
    bool gb_OsdReadPending = false;

    // Device values.
    int giDeviceScenarioCount = 0;
    std::uint32_t portOptionBits = 0; ///< answer 0x46, big-endian
    bool portOptionBitsValid = false;
    std::array<std::uint8_t, 10> inputSelectMask{}; ///< answer 0x45, one bit per input
    bool cecAutoPower = false;                      ///< answer 0xD4
    QString lastBoardVersion;                       ///< answer 0x96

    friend bool operator==(const MatrixState &, const MatrixState &) = default;
};
