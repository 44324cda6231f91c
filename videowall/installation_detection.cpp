/*
 * Turns the counts of a finished chain walk into an outcome that the caller applies.
 * DetectInstallation adds up the units' outputs, looks the totals up in a fixed model table and
 * compares them with the previous state to decide on a rebuild. The functions keep no state
 * between calls: the previous installation comes in as an argument and the next one goes out in
 * the outcome.
 */
#include "videowall/installation_detection.h"

#include "switcher/toolkit/caption_frame.h"

namespace {

// The search never looks past this many rows, whatever the table holds.
constexpr int kMaxModelRows = 100;

// The order matters, since the search takes the first row that fits: rows 3 to 8 share the counts
// 8, 8, 8, so a match on those gives row 3. kFallbackModel is an index into this table, so a row
// put in before row 9 shifts it.
const KnownModel kKnownModels[] = {
    {u"ppP+055", true, 2, 4, 4},
    {u"uuU.508", true, 2, 9, 9},
    {u"vvV-655", false, 4, 4, 4},
    {u"wYX,978P", false, 8, 8, 8},
    {u"tZ[/:4;S", false, 8, 8, 8},
    {u"u[Z.;5:R", false, 8, 8, 8},
    {u"r\\])<2=U", false, 8, 8, 8},
    {u"s]\\(=3<T", false, 8, 8, 8},
    {u"p^_+>0?W", false, 8, 8, 8},
    {u"tUz/}Fxn\x7F", true, 2, 999, 999},
    {nullptr, false, 0, 0, 0},
};

} // namespace

std::span<const KnownModel> KnownModelTable() {
    return kKnownModels;
}

QString KnownModelName(int index) {
    const std::span<const KnownModel> table = KnownModelTable();
    if (index < 0 || index >= int(table.size()) || table[std::size_t(index)].scrambledName == nullptr)
        return QString();
    return DescrambleString(QStringView(table[std::size_t(index)].scrambledName), kScrambleKey)
        .value_or(QString());
}

std::optional<int> MatchKnownModel(int inputs, int outputs, int portCount) {
    const std::span<const KnownModel> table = KnownModelTable();
    for (int i = 0; i < int(table.size()) && i < kMaxModelRows; ++i) {
        const KnownModel &row = table[std::size_t(i)];
        if (row.scrambledName == nullptr)
            break;
        if (row.inputs == inputs && row.outputs == outputs && row.portCount == portCount)
            return i;
    }
    return std::nullopt;
}

DetectionOutcome DetectInstallation(const ChainCounts &chain,
                                    const InstallationState &previous,
                                    bool deviceAnswered,
                                    bool linkOpen) {
    DetectionOutcome outcome;
    outcome.next = previous;
    // Silence is reported only on an open link. Here and in the undetected case next stays equal
    // to previous.
    if (!deviceAnswered && linkOpen) {
        outcome.kind = DetectionOutcome::Kind::DeviceSilent;
        return outcome;
    }
    if (!chain.detected)
        return outcome;
    outcome.kind = DetectionOutcome::Kind::Detected;

    const int units = int(chain.unitOutputs.size());
    int outputs = 0;
    for (int count : chain.unitOutputs)
        outputs += count;
    // Each unit brings two inputs: one unit with 4 outputs and port count 4 gives 2, 4, 4, which
    // is row 0.
    const int inputs = 2 * units;

    // A detection that matches no row takes the fallback row without counting as a new model.
    const std::optional<int> found = MatchKnownModel(inputs, outputs, chain.portCount);
    // The fallback index is still stored when nothing matches, so a later match on row 0 differs
    // from 9 and counts as a change.
    const bool modelChanged = found && *found != previous.modelIndex;
    outcome.next.modelIndex = found.value_or(kFallbackModel);
    outcome.rebuild = modelChanged || outputs != previous.outputs || inputs != previous.inputs ||
                      units != previous.savedUnits;
    if (outcome.rebuild) {
        outcome.next.outputs = outputs;
        outcome.next.inputs = inputs;
        outcome.next.savedUnits = units;
    }
    for (int unit = 0; unit < units; ++unit)
        outcome.queriedUnits.push_back(unit);
    return outcome;
}

QString MatrixSizeLine(
    const QString &reading, const QString &matrixSize, int inputs, int outputs, const QString &ok) {
    return QStringLiteral("\r\n%1: %2 %3x%4 %5").arg(reading, matrixSize).arg(inputs).arg(outputs).arg(ok);
}
