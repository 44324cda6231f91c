/*
 * Fills the model table from key=value lines. startModels puts a default record at index 0 and
 * returns a handler that owns a ModelsReader; each pair then reaches apply, which sends it by its
 * key to the record that gCurModel points at. A "model" line appends a record and moves gCurModel,
 * so the order of the lines decides which record a key fills. Within a record, "outputs" has to
 * come before "hdbtout", because it rebuilds the list that the other marks. The lists of a record
 * keep a spare entry 0, so inputs, outputs, microphones and list items count from 1.
 */
#include "multiviewer/main_models.h"

#include "common/key_value_file.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_value_readers.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/app_folders.h"

#include <QHash>

#include <climits>

namespace MAIN {

namespace {

constexpr int kMaxInputs = 9;
constexpr int kMaxOutputs = 8;
constexpr int kMaxMics = 4;
constexpr int kListTextLength = 30; // EDID modes and resolutions are cut to this length

/// Reads the models file into gModels; one object per read, so the count of input lines starts fresh.
class ModelsReader {
  public:
    explicit ModelsReader(const QStringList &tongueCodes) : m_tongueCodes(tongueCodes) {}

    void apply(const QString &key, const QString &value);

  private:
    // Looks the record up on each call: startModel appends to gModels, which may move the records,
    // so a reference must not be kept across it.
    DeviceModel &current() { return g().gModels[g().gCurModel]; }
    void startModel(const QString &name);
    void setLocalName(const QString &value);
    void addInput(const QString &value);
    void setMics(int count);
    void setOutputs(int count);
    void markHDBaseT(const QString &value);
    bool applyNumber(const QString &key, const QString &value);
    bool applyText(const QString &key, const QString &value);
    bool applyList(const QString &key, const QString &value);

    // Held by reference, so the list has to outlive the reader and the handler that contains it.
    const QStringList &m_tongueCodes;
    // Number of "defaultinputname" lines seen for the current record; it is also the index the
    // latest one is stored at.
    int m_inputLines = 0;
};

void ModelsReader::startModel(const QString &name) {
    Globals &s = g();
    s.gModels.append(DeviceModel{});
    s.gCurModel = int(s.gModels.size()) - 1;
    // Entry 0 of the code list is no listed language, hence the - 1; DefaultModel adds it back, so
    // LocalNames and the code list share their indexes.
    DefaultModel(current(), int(m_tongueCodes.size()) - 1);
    current().Name = name;
    // Without this the inputs of a second model would go on counting where the first model
    // stopped.
    m_inputLines = 0;
}

// Takes "code,text": the code is cut off at the first comma and the text keeps any later commas.
void ModelsReader::setLocalName(const QString &value) {
    QString rest = value;
    const QString code = Qvo_add::NextToken(rest, QLatin1Char(','), false).toUpper();
    // The search starts at 1 to pass over entry 0. A code that is not listed gives -1, and its
    // text is dropped unless it is the built-in language's.
    const qsizetype k = m_tongueCodes.indexOf(code, 1);
    if (k > 0 && k < current().LocalNames.size())
        current().LocalNames[k] = rest;
    // Not an else: when the built-in language is also listed, at index 2 for example, its text
    // goes into both entry 2 and entry 0.
    if (code == kBuiltInTongue && !current().LocalNames.isEmpty())
        current().LocalNames[0] = rest; // shown while no language file of the language in use is listed
}

void ModelsReader::addInput(const QString &value) {
    ++m_inputLines;
    // Lines past the ninth are still counted, so they are dropped and cannot overwrite an earlier
    // input.
    if (m_inputLines > kMaxInputs)
        return;
    DeviceModel &m = current();
    // Grows the list until the index exists: for the first line it has only the spare entry, size
    // 1, and one append makes index 1 valid.
    while (m.DefaultInputNames.size() <= m_inputLines)
        m.DefaultInputNames.append(QString());
    while (m.InputCodes.size() <= m_inputLines)
        m.InputCodes.append(QString());
    QString rest = value;
    // "Camera,IN1" gives the name "Camera" and the code "IN1"; without a comma the whole value is
    // the name.
    m.DefaultInputNames[m_inputLines] = Qvo_add::NextToken(rest, QLatin1Char(','), false);
    m.InputCodes[m_inputLines] = rest;
}

void ModelsReader::setMics(int count) {
    DeviceModel &m = current();
    m.MicsNumber = count;
    // count + 1 entries let microphone n sit at index n; with a count of 0 only the spare entry is
    // left, and its volume is set to 0 below.
    m.MicVolume = QList<int>(count + 1, 25);
    m.MicOn = QList<int>(count + 1, 0);
    m.MicVolume[0] = 0;
}

void ModelsReader::setOutputs(int count) {
    DeviceModel &m = current();
    // Replaces the whole list, so HDBaseT marks set by earlier lines of this record are lost.
    m.Outputs = QList<ModelOutput>(count + 1);
    ResetOutputs(m);
}

// Reads "output,flag,kind": "2,1,longreach" marks output 2 with "L", any other kind or none gives
// "N", and flag 0 removes the mark. An output outside the record's present count is ignored.
void ModelsReader::markHDBaseT(const QString &value) {
    QString rest = value;
    const int output = Qvo_add::ValLong(Qvo_add::NextToken(rest, QLatin1Char(','), false));
    const int flag = Qvo_add::ValLong(Qvo_add::NextToken(rest, QLatin1Char(','), false));
    DeviceModel &m = current();
    if (output < 1 || output > m.outputCount())
        return;
    if (flag == 0)
        m.Outputs[output].HDBaseT.clear();
    else
        m.Outputs[output].HDBaseT =
            rest.toLower() == u"longreach" ? QStringLiteral("L") : QStringLiteral("N");
}

// Returns whether the key belongs to this table, so that apply can go on to the next table when it
// does not.
bool ModelsReader::applyNumber(const QString &key, const QString &value) {
    struct NumberKey {
        int DeviceModel::*field;
        int min;
        int max;
    };
    // Built once, on the first call. Rows from INT_MIN to INT_MAX take the number as read; the
    // others limit it.
    static const QHash<QString, NumberKey> keys{
        {QStringLiteral("id"), {&DeviceModel::Id, 1, 10}},
        {QStringLiteral("showinputsinarow"), {&DeviceModel::ShowInputsInARow, 1, 6}},
        {QStringLiteral("inputsignaldetection"), {&DeviceModel::InputSignalDetection, 0, 1}},
        {QStringLiteral("defaultcommunicationtype"), {&DeviceModel::DefaultCommunicationType, 0, 2}},
        {QStringLiteral("alt4ksupport"), {&DeviceModel::Alt4KSupport, INT_MIN, INT_MAX}},
        {QStringLiteral("autoswitchsupport"), {&DeviceModel::AutoSwitchSupport, INT_MIN, INT_MAX}},
        {QStringLiteral("audiosupport"), {&DeviceModel::AudioSupport, INT_MIN, INT_MAX}},
        {QStringLiteral("audioselectlr"), {&DeviceModel::AudioSelectLR, INT_MIN, INT_MAX}},
        {QStringLiteral("freezesupport"), {&DeviceModel::FreezeSupport, INT_MIN, INT_MAX}},
        {QStringLiteral("useredidsupport"), {&DeviceModel::UserEDIDSupport, INT_MIN, INT_MAX}},
        {QStringLiteral("lineinputsnumber"), {&DeviceModel::LineInputsNumber, 0, 8}},
        {QStringLiteral("pipusermodes"), {&DeviceModel::PIPUserModes, 0, 12}},
        {QStringLiteral("kvm"), {&DeviceModel::KVM, INT_MIN, INT_MAX}},
        {QStringLiteral("kvmtohdbt"), {&DeviceModel::KVMToHDBT, INT_MIN, INT_MAX}},
        {QStringLiteral("rs232support"), {&DeviceModel::RS232Support, INT_MIN, INT_MAX}},
        {QStringLiteral("presets"), {&DeviceModel::Presets, 0, 128}},
        {QStringLiteral("videowallsupport"), {&DeviceModel::VideoWallSupport, 0, 1}},
    };
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return false;
    // With the limits 1 and 10 of "id", a value of 12 is stored as 10 and a value of 0 as 1.
    current().*(it->field) = Qvo_add::Clamp(it->min, it->max, Qvo_add::ValLong(value));
    return true;
}

bool ModelsReader::applyText(const QString &key, const QString &value) {
    static const QHash<QString, QString DeviceModel::*> keys{
        {QStringLiteral("image"), &DeviceModel::Image},
        {QStringLiteral("defaultcombaud"), &DeviceModel::DefaultComBaud},
        {QStringLiteral("ipsupport"), &DeviceModel::IPSupport},
        {QStringLiteral("defaultipparameters"), &DeviceModel::DefaultIPParameters},
        {QStringLiteral("defaultedid"), &DeviceModel::DefaultEDID},
        {QStringLiteral("defaultducking"), &DeviceModel::DefaultDucking},
        {QStringLiteral("defaulttestpattern"), &DeviceModel::DefaultTestPattern},
        {QStringLiteral("defaulttesttiming"), &DeviceModel::DefaultTestTiming},
        {QStringLiteral("versionquery"), &DeviceModel::VersionQuery},
    };
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return false;
    // Stored at full length: the cut to kListTextLength does not apply to these keys.
    current().*(*it) = value;
    return true;
}

bool ModelsReader::applyList(const QString &key, const QString &value) {
    static const QHash<QString, QStringList DeviceModel::*> keys{
        {QStringLiteral("combauds"), &DeviceModel::ComBauds},
        {QStringLiteral("duckings"), &DeviceModel::Duckings},
        {QStringLiteral("testpatterns"), &DeviceModel::TestPatterns},
        {QStringLiteral("testtimings"), &DeviceModel::TestTimings},
        {QStringLiteral("outputrotations"), &DeviceModel::OutputRotations},
    };
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return false;
    QStringList &list = current().*(*it);
    // Starting again from the spare entry also drops the default rate 9600, so only the rates of
    // the last such line remain.
    if (key == u"combauds") // the one list a later line replaces instead of extending
        list = QStringList{QString()};
    AppendListItems(list, value);
    return true;
}

// Compares with lower-case literals exactly, so the key has to arrive in lower case. The keys with
// handling of their own come first, then the three tables in turn; a key that none of them knows
// changes nothing.
void ModelsReader::apply(const QString &key, const QString &value) {
    // The default resolution is cut in the same way as the list entries, so a long one still
    // equals its entry in the list.
    const QString cut = value.left(kListTextLength);
    if (key == u"model")
        startModel(value);
    else if (key == u"name")
        setLocalName(value);
    else if (key == u"defaultinputname")
        addInput(value);
    else if (key == u"edidmode")
        current().EDIDModes.append(cut);
    else if (key == u"resolution") {
        // An entry that reads exactly "USER" also switches on the user resolution; no later line
        // of the record switches it off.
        current().Resolutions.append(cut);
        if (cut == u"USER")
            current().UserResolutionSupport = 1;
    } else if (key == u"defaultresolution")
        current().DefaultResolution = cut;
    else if (key == u"micsnumber")
        setMics(Qvo_add::Clamp(0, kMaxMics, Qvo_add::ValLong(value)));
    else if (key == u"outputs")
        setOutputs(Qvo_add::Clamp(1, kMaxOutputs, Qvo_add::ValLong(value)));
    else if (key == u"hdbtout")
        markHDBaseT(value);
    else if (!applyNumber(key, value) && !applyText(key, value))
        applyList(key, value);
}

} // namespace

void DefaultModel(DeviceModel &model, int languageCount) {
    // All but the id and the number of local names is the same for every model: it is made once,
    // and each model starts as a shared copy of it.
    static const DeviceModel defaults = [] {
        DeviceModel m;
        m.Name = QStringLiteral("Unknown");
        m.ComBauds = QStringList{QString(), QStringLiteral("9600")};
        m.DefaultComBaud = QStringLiteral("9600");
        m.DefaultIPParameters = QStringLiteral("192.168.0.247,255.255.255.0,192.168.0.1,23");
        m.ShowInputsInARow = 4;
        for (QStringList *list : {&m.DefaultInputNames,
                                  &m.InputCodes,
                                  &m.EDIDModes,
                                  &m.Resolutions,
                                  &m.Duckings,
                                  &m.TestPatterns,
                                  &m.TestTimings,
                                  &m.OutputRotations})
            *list = QStringList{QString()};
        m.MicVolume = QList<int>{0};
        m.MicOn = QList<int>{0};
        // The spare entry 0 and output 1; the list must exist before ResetOutputs can walk it.
        m.Outputs = QList<ModelOutput>(2);
        m.VersionQuery = QStringLiteral("VERSION");
        ResetOutputs(m);
        ResetVideoWallState(m);
        return m;
    }();
    // The assignment below overwrites the whole record, so the id is kept aside and put back.
    const int id = model.Id;
    model = defaults;
    model.Id = id;
    // An empty code list arrives here as -1; qMax turns that into 0, and entry 0 still exists.
    model.LocalNames = QStringList(qMax(0, languageCount) + 1);
}

void ResetOutputs(DeviceModel &model) {
    for (int n = 1; n <= model.outputCount(); ++n) {
        model.Outputs[n].HDBaseT.clear();
        ResetOutput(model, n);
    }
}

// Leaves the HDBaseT mark alone, since that comes from the models file; only ResetOutputs clears
// it.
void ResetOutput(DeviceModel &model, int n) {
    if (n < 1 || n > model.outputCount())
        return;
    ModelOutput &output = model.Outputs[n];
    output.LayoutId.clear();
    output.WallGroup = 0;
    for (int w = 1; w <= 4; ++w)
        output.WindowInput[w] = 1;
    output.forgetInputs();
}

void ResetVideoWallState(DeviceModel &model) {
    model.WallColumns = 0;
    model.WallRows = 0;
    for (int w = 1; w <= 4; ++w)
        model.Walls[w].Anchor = -1;
}

namespace {

// Starts the table with the default model; the handler that reads a key of the file into it.
KeyValueFile::KeyValueHandler startModels() {
    const QStringList &tongueCodes = basTONGUE::state().gTongueCodes;
    Globals &s = g();
    // Set back together with the table, so that the index is valid in the new one-record list
    // before the first key arrives.
    s.gCurModel = 0;
    s.gModels = QList<DeviceModel>(1);
    DefaultModel(s.gModels[0], int(tongueCodes.size()) - 1);
    // The reader lives inside the handler, so its input count lasts from line to line; mutable is
    // needed because apply changes that count.
    return [reader = ModelsReader(tongueCodes)](const QString &key, const QString &value) mutable {
        reader.apply(key, value);
    };
}

} // namespace

void LoadModelsFrom(const QByteArray &fileBytes) {
    KeyValueFile::ForEachKeyValueIn(fileBytes, startModels());
}

// startModels runs while the arguments are evaluated, before the file is opened, so the old table
// is gone even when the reading fails.
void LoadModels() {
    KeyValueFile::ForEachKeyValueInFile(
        AppFolders::programFolder() + QLatin1Char('/') + QLatin1String(kModelsFileName), startModels());
}

} // namespace MAIN
