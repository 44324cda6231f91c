// Reading the user settings file (MAIN::LoadUserSettings).
#include "multiviewer/main_settings.h"

#include "common/key_value_file.h"
#include "multiviewer/main_globals.h"
#include "multiviewer/main_value_readers.h"

#include "common/bas_tongue.h"
#include "common/qvo_add.h"

#include <QHash>

namespace MAIN {

namespace {

constexpr int kMaxNameLength = 50; // port names are cut to this length

// A whole-number setting: the global it fills and the inclusive range its value is clamped to, so
// a number out of range moves to the nearer bound and is not refused.
struct NumberKey {
    int Globals::*field;
    int min;
    int max;
};

// True means only that the key belongs to this table, which keeps applySettingsKey from trying the
// other groups. The lookup is case-sensitive, so keys must arrive in lower case. With the ranges
// below, comport=300 is stored as 255 and ipport=0 as 1.
bool applyNumber(Globals &s, const QString &key, const QString &value) {
    static const QHash<QString, NumberKey> keys{
        {QStringLiteral("mainx"), {&Globals::gMainX, 0, 265535}},
        {QStringLiteral("mainy"), {&Globals::gMainY, 0, 265535}},
        {QStringLiteral("comport"), {&Globals::gComPort, 1, 255}},
        {QStringLiteral("ipport"), {&Globals::gIPPort, 1, 65535}},
        {QStringLiteral("currentlineinput"), {&Globals::gCurrentLineInput, 1, 8}},
        {QStringLiteral("userlayoutvariants"), {&Globals::gUserLayoutVariants, -1, 3}},
    };
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return false;
    s.*(it->field) = Qvo_add::Clamp(it->min, it->max, Qvo_add::ValLong(value));
    return true;
}

/// A flag takes a whole number only (anything else leaves it as it was) and is stored as -1 or 0.
bool applyFlag(Globals &s, const QString &key, const QString &value) {
    static const QHash<QString, int Globals::*> keys{
        {QStringLiteral("pollconnection"), &Globals::gPollConnection},
        {QStringLiteral("userallowalterlayouts"), &Globals::gUserAllowAlterLayouts},
        {QStringLiteral("usershowpresets"), &Globals::gUserShowPresets},
        {QStringLiteral("userallowalterpresets"), &Globals::gUserAllowAlterPresets},
        {QStringLiteral("userallowfnpresets"), &Globals::gUserAllowFNPresets},
        {QStringLiteral("usershowkvm"), &Globals::gUserShowKVM},
        {QStringLiteral("usershowlog"), &Globals::gUserShowLog},
    };
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return false;
    int number = 0;
    if (ToWholeNumber(value, number))
        s.*(*it) = number != 0 ? -1 : 0;
    // The key counts as handled even when its value was refused: usershowlog=yes changes nothing,
    // and usershowlog=2 stores -1.
    return true;
}

bool applyText(Globals &s, const QString &key, const QString &value) {
    static const QHash<QString, QString Globals::*> keys{
        {QStringLiteral("combaud"), &Globals::gComBaud},
        {QStringLiteral("lastselectedvariant"), &Globals::gLastSelectedVariant},
        {QStringLiteral("userforcekvmmode"), &Globals::gUserForceKVMMode},
        {QStringLiteral("lastfileedid"), &Globals::gLastFileEDID},
    };
    const auto it = keys.constFind(key);
    if (it == keys.constEnd())
        return false;
    s.*(*it) = value;
    return true;
}

/// "index,text": the index (1..last) and the text after the ",", left-trimmed; false for another index.
bool splitIndexed(const QString &value, int last, int &index, QString &text) {
    // NextToken takes the piece before the comma off the string it is given, so text starts as the
    // whole value and ends as the remainder: "3,Cinema" gives index 3 and "Cinema".
    text = value;
    index = Qvo_add::ValLong(Qvo_add::NextToken(text, QLatin1Char(','), false));
    // Callers use the index to write into an array only when this is true, so last must be the
    // highest index of that array.
    return index >= 1 && index <= last;
}

// A known key with an index out of range is dropped, yet still returns true, so the line is not
// offered to applySpecial.
bool applyIndexed(Globals &s, const QString &key, const QString &value) {
    int i = 0;
    QString text;
    if (key == u"pipusermode") {
        if (splitIndexed(value, kPIPUserModes, i, text))
            s.gPIPUserMode[i] = text;
    } else if (key == u"presetname") {
        if (splitIndexed(value, kPresetNames, i, text))
            s.gPresetName[i] = text;
    } else if (key == u"vwname") {
        if (splitIndexed(value, kVideoWalls, i, text))
            s.gVWName[i] = text;
    } else if (key == u"vwvirtrot") {
        if (splitIndexed(value, kVideoWalls, i, text))
            s.gVWVirtRot[i] = Qvo_add::ValLong(text);
    } else
        return false;
    return true;
}

// The search starts at 1, so entry 0 is never chosen. A match is stored in the list's own
// spelling, not the file's; a code that is not listed leaves gTongue as it was.
void selectLanguage(Globals &s, const QStringList &tongueCodes, const QString &value) {
    for (int k = 1; k < tongueCodes.size(); ++k) {
        if (tongueCodes.at(k).compare(value, Qt::CaseInsensitive) == 0) {
            s.gTongue = tongueCodes.at(k);
            return;
        }
    }
}

// Needs gModels filled beforehand. The index is reset first, so a name that no longer matches a
// model ends as 0, no model selected, and not as an earlier choice.
void selectModel(Globals &s, const QString &name) {
    s.gCurModel = 0;
    for (int i = 1; i < s.gModels.size(); ++i) {
        if (s.gModels.at(i).Name.compare(name, Qt::CaseInsensitive) == 0) {
            s.gCurModel = i;
            return;
        }
    }
}

int communicationType(const QString &value) {
    const QString type = value.toLower();
    if (type == u"tcp")
        return 1;
    if (type == u"udp")
        return 2;
    return 0;
}

// Handles the keys that need more than a plain store. Each port-name line appends one entry, so
// the order of the lines in the file is the order of the names. The user resolution is clamped and
// then kept as text: userresh=300 becomes "480".
bool applySpecial(Globals &s, const QStringList &tongueCodes, const QString &key, const QString &value) {
    if (key == u"tongue")
        selectLanguage(s, tongueCodes, value);
    else if (key == u"selectedmodel")
        selectModel(s, value);
    else if (key == u"userinputname")
        s.gUserInputName.append(value.left(kMaxNameLength));
    else if (key == u"useroutputname")
        s.gUserOutputName.append(value.left(kMaxNameLength));
    else if (key == u"communicationtype")
        s.gCommunicationType = communicationType(value);
    else if (key == u"ipaddr")
        s.gIPAddr = Qvo_add::NormalizeIP(value);
    else if (key == u"userresh")
        s.gUserResH = QString::number(Qvo_add::Clamp(480, 4096, Qvo_add::ValLong(value)));
    else if (key == u"userresv")
        s.gUserResV = QString::number(Qvo_add::Clamp(480, 4096, Qvo_add::ValLong(value)));
    else if (key.size() == 11 && key.startsWith(u"lay") && key.endsWith(u"variant")) {
        // Three letters, one free character and seven letters make the 11 tested above, so
        // position 3 is the slot: lay2variant sets slot 2. A character that is no digit yields -1
        // and fails the range test.
        const int slot = key.at(3).digitValue();
        if (slot >= 2 && slot <= 4)
            s.gLayVariant[slot] = value;
    } else
        return false;
    return true;
}

// The groups are tried in turn until one knows the key. The result of applySpecial is not used, so
// an unknown key is skipped without stopping the read.
void applySettingsKey(const QStringList &tongueCodes, const QString &key, const QString &value) {
    Globals &s = g();
    if (!applyNumber(s, key, value) && !applyFlag(s, key, value) && !applyText(s, key, value) &&
        !applyIndexed(s, key, value))
        applySpecial(s, tongueCodes, key, value);
}

// Puts the settings back to their defaults; the handler that applies a key of the file.
KeyValueFile::KeyValueHandler startUserSettings() {
    // Only the UserSettings part of Globals is replaced; its other members keep their values. The
    // reset also empties out names appended by an earlier load, which would otherwise pile up.
    static_cast<UserSettings &>(g()) = UserSettings{};
    // The language list is captured by reference, so it is searched as it stands when a key
    // arrives, and it must outlive the handler.
    return [&tongueCodes = basTONGUE::state().gTongueCodes](const QString &key, const QString &value) {
        applySettingsKey(tongueCodes, key, value);
    };
}

} // namespace

void LoadUserSettingsFrom(const QByteArray &fileBytes) {
    // The argument is evaluated before the call begins, so the defaults are in place before the
    // first key and remain when the bytes hold none.
    KeyValueFile::ForEachKeyValueIn(fileBytes, startUserSettings());
}

void LoadUserSettings() {
    KeyValueFile::ReadSettingsFile(SettingsPath(), g().unreadSettings, startUserSettings());
}

} // namespace MAIN
