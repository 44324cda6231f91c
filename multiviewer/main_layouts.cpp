/*
 * Builds the layout table in a fixed order: entry 0, the layouts made from the PIP user settings,
 * then those of the file. The selected model, the user settings and the language codes are read
 * during the build, so they must be set before it, and a later change shows only after another
 * build. Indexes can shift with a rebuild, as the number of PIP layouts depends on the model;
 * FindLayout turns an Id into the present index.
 */
#include "multiviewer/main_layouts.h"

#include "multiviewer/main_globals.h"
#include "multiviewer/main_models.h"

#include "common/key_value_file.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include "platform/app_folders.h"

namespace MAIN {

namespace {

// Entry 0 exists even with no languages: an empty code list makes languageCount -1, which is
// raised to 0 and gives one name.
LayoutEntry emptyEntry(int languageCount) {
    LayoutEntry entry;
    entry.LocalNames = QStringList(qMax(0, languageCount) + 1);
    return entry;
}

/// Percent of the output (1..100) as a length on the preview grid, plus the grid's offset.
int scaled(int percent, int length, int offset = 0) {
    return Qvo_add::ToLong(percent * double(length) / 100 + offset);
}

/// One PIP user layout from its settings text "flag,x y w h description"; false when it is off or
/// holds nothing.
bool pipUserLayout(int i, const QString &text, int commandSet, int languageCount, LayoutEntry &entry) {
    QString rest = text;
    const double flag = Qvo_add::Val(Qvo_add::NextToken(rest, QLatin1Char(','), false));
    if (flag == 0 || rest.isEmpty())
        return false;
    entry = emptyEntry(languageCount);
    entry.SyncString = QLatin1String(kPIPUserSync);
    entry.Id = QStringLiteral("2-USER-%1").arg(i);
    entry.WinX[1] = kLayoutLeft;
    entry.WinY[1] = kLayoutTop;
    entry.WinW[1] = kLayoutWidth;
    entry.WinH[1] = kLayoutHeight;
    // Each number is forced into 1..100, so 0 becomes 1 and 250 becomes 100; the preview and the
    // device command both use the corrected values.
    int box[4];
    for (int &number : box)
        number = Qvo_add::Clamp(1, 100, Qvo_add::ValLong(Qvo_add::NextToken(rest, QLatin1Char(' '), true)));
    const auto [x, y, w, h] = box;
    // x and y count from 1, so the window starts x - 1 percent in: x = 51 gives 50% of 4650 plus
    // 60 = 2385, and x = 1 lies on the left edge at 60. Width and height are lengths and take no
    // offset.
    entry.WinX[2] = scaled(x - 1, kLayoutWidth, kLayoutLeft);
    entry.WinY[2] = scaled(y - 1, kLayoutHeight, kLayoutTop);
    entry.WinW[2] = scaled(w, kLayoutWidth);
    entry.WinH[2] = scaled(h, kLayoutHeight);
    if (commandSet >= 0 && commandSet <= kCommandSets)
        entry.Commands[commandSet] =
            QStringLiteral("SET MULTIVIEW PIP|SET PIP USER %1 %2 %3 %4").arg(x).arg(y).arg(w).arg(h);
    const QString description = rest.isEmpty() ? QStringLiteral("PIP User%1").arg(i) : rest;
    for (QString &name : entry.LocalNames)
        name = description;
    entry.Image = QStringLiteral("scrPIPUser-%1.bmp").arg(i);
    entry.Mode = 1;
    return true;
}

void addPIPUserLayouts(int languageCount) {
    Globals &s = g();
    if (s.gCurModel < 1 || s.gCurModel >= s.gModels.size())
        return;
    const DeviceModel &model = s.gModels.at(s.gCurModel);
    // The smaller bound keeps i inside gPIPUserMode, however many user modes the model record
    // states.
    for (int i = 1; i <= qMin(model.PIPUserModes, kPIPUserModes); ++i) {
        LayoutEntry entry;
        if (pipUserLayout(i, s.gPIPUserMode[i], model.Id, languageCount, entry))
            s.gLayouts.append(entry);
    }
}

// The order of lines matters: "0,X" fills sets 1 to 10 and replaces what earlier lines gave, so
// "3,Y" must come after it to hold for set 3. Set numbers above 10 count as 10, negative ones as
// 0.
void setCommand(LayoutEntry &entry, const QString &value) {
    QString rest = value;
    const int set = Qvo_add::Clamp(
        0, kCommandSets, Qvo_add::ValLong(Qvo_add::Trim(Qvo_add::NextToken(rest, QLatin1Char(','), false))));
    const QString command = Qvo_add::Trim(rest);
    if (set > 0) {
        entry.Commands[set] = command;
        return;
    }
    for (int n = 1; n <= kCommandSets; ++n)
        entry.Commands[n] = command;
}

/// "drawing": x, y, w, h of windows 1..4 on a 1920 x 1080 grid, scaled to the 3840 x 2160 preview.
void setDrawing(LayoutEntry &entry, const QString &value) {
    QString rest = value;
    QString number; // one buffer for all sixteen numbers
    // Each call takes the next number off rest, so the calls below must keep the order x, y, w, h;
    // an x of 960 becomes 960 * 3840 / 1920 = 1920.
    const auto next = [&rest, &number](int previewLength, int gridLength) {
        Qvo_add::SplitToken(rest, number, QLatin1Char(','), false);
        return Qvo_add::ToLong(Qvo_add::Val(number) * previewLength / gridLength);
    };
    for (int w = 1; w <= 4; ++w) {
        entry.WinX[w] = next(3840, 1920);
        entry.WinY[w] = next(2160, 1080);
        entry.WinW[w] = next(3840, 1920);
        entry.WinH[w] = next(2160, 1080);
    }
}

void setLocalName(LayoutEntry &entry, const QStringList &tongueCodes, const QString &value) {
    QString rest = value;
    const QString code = Qvo_add::NextToken(rest, QLatin1Char(','), false).toUpper();
    // The search starts at 1 because entry 0 belongs to no listed language; a code not found gives
    // -1, and its text is dropped unless it is the built-in language.
    const qsizetype k = tongueCodes.indexOf(code, 1);
    if (k > 0 && k < entry.LocalNames.size())
        entry.LocalNames[k] = rest;
    if (code == kBuiltInTongue && !entry.LocalNames.isEmpty())
        entry.LocalNames[0] = rest; // shown while no language file of the language in use is listed
}

void applyLayoutKey(const QStringList &tongueCodes, const QString &key, const QString &value) {
    QList<LayoutEntry> &layouts = g().gLayouts;
    if (key == u"layout") {
        layouts.append(emptyEntry(int(tongueCodes.size()) - 1));
        layouts.last().Id = value;
        return;
    }
    LayoutEntry &entry = layouts.last(); // before the first "layout": the last PIP user layout or entry 0
    if (key == u"name")
        setLocalName(entry, tongueCodes, value);
    else if (key == u"command")
        setCommand(entry, value);
    else if (key == u"image")
        entry.Image = value;
    else if (key == u"syncstring")
        entry.SyncString = value;
    else if (key == u"drawing")
        setDrawing(entry, value);
    else if (key == u"mode")
        entry.Mode = Qvo_add::ValLong(value);
}

// Starts the table with the empty layout and the PIP user layouts; the handler that adds a key
// of the file.
KeyValueFile::KeyValueHandler startLayouts() {
    const QStringList &tongueCodes = basTONGUE::state().gTongueCodes;
    QList<LayoutEntry> &layouts = g().gLayouts;
    layouts.clear();
    layouts.append(LayoutEntry{});
    layouts[0].LocalNames = QStringList{QString()};
    addPIPUserLayouts(int(tongueCodes.size()) - 1);
    return
        [&tongueCodes](const QString &key, const QString &value) { applyLayoutKey(tongueCodes, key, value); };
}

} // namespace

void BuildLayoutsFrom(const QByteArray &fileBytes) {
    KeyValueFile::ForEachKeyValueIn(fileBytes, startLayouts());
}

// startLayouts runs while the arguments are evaluated, before the file is read, so a file that
// cannot be opened still leaves a fresh table with entry 0 and the PIP user layouts.
void BuildLayouts() {
    KeyValueFile::ForEachKeyValueInFile(
        AppFolders::programFolder() + QLatin1Char('/') + QLatin1String(kLayoutsFileName), startLayouts());
}

// The first match wins, so a PIP user layout hides a file layout with the same Id.
int FindLayout(const QString &id) {
    const QList<LayoutEntry> &layouts = g().gLayouts;
    for (int i = 1; i < layouts.size(); ++i) {
        if (layouts.at(i).Id.compare(id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

} // namespace MAIN
