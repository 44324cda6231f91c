#pragma once
// Records of the device-model table: one DeviceModel per model of the models file, with its outputs
// and its video-wall slots.  Lists follow the program's 1-based convention: element 0 exists and
// holds no entry, entries are appended behind it.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace MAIN {

/// One output of a device model.  Besides the models file, the reply parser, the poll and the
/// video-wall editor write into it while the program runs.
struct ModelOutput {
    int WallGroup = 0;                // wall 1..4 the output belongs to; 0 = none
    QString EdgeCode;                 // "L", "R", "T", "B": wall edges the output lies on
    QString CellPosition;             // "row col " in its wall
    QString BezelText;                // "left right top bottom "
    QString LayoutId;                 // layout last recognised on the output; "" = not yet
    int Rotation = 0;                 // degrees, as reported
    QString HDBaseT;                  // "L" long reach, "N" normal, "" none
    std::array<int, 5> WindowInput{}; // input shown in windows 1..4 (entry 0 unused)
    // Windows 1..4 whose input the device reported (or the user routed) since the main window last
    // read the output's layout anew: the others' WindowInput is an earlier value or the default.
    std::array<bool, 5> InputKnown{};

    /// The input of window w (1..4) as the device reported it or the user routed it; 0 when not
    /// known since the inputs were last forgotten.
    int knownInput(int w) const { return w >= 1 && w <= 4 && InputKnown[w] ? WindowInput[w] : 0; }
    /// Window w shows this input, as the device reports or the user routes it.
    void setInput(int w, int input) {
        WindowInput[w] = input;
        InputKnown[w] = true;
    }
    /// The inputs of the windows are read anew: none is known until the device reports it.
    void forgetInputs() { InputKnown.fill(false); }
};

/// One of the walls 1..4 of a device model.
struct VideoWallSlot {
    int Anchor = 0; // anchor output; -1 = the slot holds no wall
    int BezelLeft = 0;
    int BezelRight = 0;
    int BezelTop = 0;
    int BezelBottom = 0;
    int FirstColumn = 0;
    int LastColumn = 0;
    int FirstRow = 0;
    int LastRow = 0;
    QString SizeText; // "rows cols "
};

/// One device model.  The defaults of a record are set by MAIN::DefaultModel.
struct DeviceModel {
    QString Name;
    int Id = 0;             // command set 1..10 of the layout commands; 0 = none given
    QStringList LocalNames; // 0..L, entry k for language k
    QString Image;
    QStringList ComBauds;
    QString DefaultComBaud;
    QString IPSupport;
    QString DefaultIPParameters; // "address,mask,gateway,port"
    int DefaultCommunicationType = 0;
    QStringList DefaultInputNames;
    QStringList InputCodes; // what routing commands carry for each input
    int ShowInputsInARow = 0;
    int InputSignalDetection = 0;
    QStringList EDIDModes;
    QString DefaultEDID;
    int UserEDIDSupport = 0;
    QStringList Resolutions;
    QString DefaultResolution;
    int UserResolutionSupport = 0;
    int Alt4KSupport = 0;
    int AutoSwitchSupport = 0;
    int FreezeSupport = 0;
    int AudioSupport = 0;
    int AudioSelectLR = 0;
    int MicsNumber = 0;
    QList<int> MicVolume; // 1..MicsNumber, 0..50 as reported
    QList<int> MicOn;     // 1..MicsNumber, -1 on / 0 off
    QStringList Duckings;
    QString DefaultDucking;
    QString Ducking; // as last reported
    int LineInputsNumber = 0;
    QStringList TestPatterns;
    QString DefaultTestPattern;
    QStringList TestTimings;
    QString DefaultTestTiming;
    int PIPUserModes = 0;
    int KVM = 0;
    int USBRoaming = 0;
    int KVMToHDBT = 0;
    int RS232Support = 0;
    int Presets = 0;
    QList<ModelOutput> Outputs; // 1..n
    int VideoWallSupport = 0;
    int WallColumns = 0;
    int WallRows = 0;
    std::array<VideoWallSlot, 5> Walls{}; // walls 1..4 (entry 0 unused)
    QStringList OutputRotations;
    QString VersionQuery; // keep-alive words joined by "|"; "OUT%" = the current output

    /// Number of outputs (the last index of Outputs).
    int outputCount() const { return Outputs.isEmpty() ? 0 : int(Outputs.size()) - 1; }
    /// Number of inputs (the last index of DefaultInputNames).
    int inputCount() const { return DefaultInputNames.isEmpty() ? 0 : int(DefaultInputNames.size()) - 1; }
};

} // namespace MAIN
