#pragma once
// What the video-wall program makes of a finished chain detection (the model-detect timer): the
// installation's counts, the known model it matches, whether the pages must be rebuilt, the
// status lines for the Switch page and the units to ask for their status.  Plain code: the main
// window applies the outcome.
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

/// One known controller model.  Names are stored scrambled (DescrambleString with kScrambleKey).
struct KnownModel {
    const char16_t *scrambledName = nullptr; ///< null ends the table
    bool supported = false;
    int inputs = 0;
    int outputs = 0;
    int portCount = 0;
};

/// The ten known models and the end row.  Row 9 is used when no row matches.
std::span<const KnownModel> KnownModelTable();
inline constexpr int kFallbackModel = 9;

/// The readable name of a model row; empty for an index outside the table.
QString KnownModelName(int index);

/// What the chain walk found: one entry per unit with its output count, and the port count that
/// unit 0 reported.
struct ChainCounts {
    bool detected = false;
    std::vector<int> unitOutputs;
    int portCount = 0;
};

/// The installation as the program holds it before and after a detection.
struct InstallationState {
    int modelIndex = -1;
    int outputs = 9;
    int inputs = 2;
    int savedUnits = 0; ///< gi_SavedDevNUM
    bool operator==(const InstallationState &) const = default;
};

struct DetectionOutcome {
    enum class Kind {
        DeviceSilent, ///< the link is open but nothing answered: "device response timeout"
        NoResult,     ///< nothing was detected: nothing changes
        Detected,
    };
    Kind kind = Kind::NoResult;
    InstallationState next;
    /// The counts or the model changed: names table and pages are rebuilt, the link shown
    /// connected again, the tabs refilled and the status box starts with the adjust line.
    bool rebuild = false;
    /// Units (0-based) asked for their status, in order.
    std::vector<int> queriedUnits;
};

/// The first row with these counts; none when no row has them.
std::optional<int> MatchKnownModel(int inputs, int outputs, int portCount);

DetectionOutcome DetectInstallation(const ChainCounts &chain,
                                    const InstallationState &previous,
                                    bool deviceAnswered,
                                    bool linkOpen);

/// "Reading: Matrix Size 2x9 OK" with the given words.
QString
MatrixSizeLine(const QString &reading, const QString &matrixSize, int inputs, int outputs, const QString &ok);
