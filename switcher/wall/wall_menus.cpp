/*
 * Computes the context menu and the hover text of one panel as plain values, from its record, a
 * context and the words of the current language. Nothing here changes the panel. A choice's id is
 * its submenu's base plus its position in the list, and that same position is compared with the
 * value in the record to set the tick, so the order of a list is part of its meaning. Both menu
 * builders share the small helpers that make items, and FindWallMenuItem looks an id up again in
 * the result.
 */
#include "switcher/wall/wall_menus.h"

#include "switcher/device/port_tables.h"
#include "switcher/device/signal_formats.h"

namespace {

using namespace WallMenuId;

QStringList list(std::initializer_list<const char *> names) {
    QStringList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}

const QStringList &uhdCommon() {
    return FormatEntries(FormatList::L16);
}

/// The 15 formats of board model 14.
const QStringList &rotatingFormats() {
    return FormatEntries(FormatList::L15);
}

// Types whose current format is ticked in BuildWallMenu. For the others, such as SDI or CVBS, the
// menu passes -1, which matches no position.
bool ticksFormat(int type) {
    return type == BoardType::kFiber || type == BoardType::kHdbt || type == BoardType::kDvi ||
           type == BoardType::kVga || type == BoardType::kHdmi || BoardType::IsUhd(type);
}

// The kind tells which member of the entry counts; the other one stays at its defaults.
WallMenuEntry item(WallMenuItem i) {
    return {WallMenuEntry::Item, std::move(i), {}};
}
WallMenuEntry submenu(QString title, std::vector<WallMenuItem> items) {
    return {WallMenuEntry::Submenu, {}, {std::move(title), std::move(items)}};
}
WallMenuEntry separator() {
    return {WallMenuEntry::Separator, {}, {}};
}

// Ids and the tick count from 0, the visible text from 1: base 5200 and k = 2 give id 5202 with
// "Input 3". A tick outside the range, such as -1, ticks nothing, and a count of 0 gives an empty
// list.
std::vector<WallMenuItem> numbered(const QString &word, int count, int base, int ticked, bool enabled) {
    std::vector<WallMenuItem> items;
    for (int k = 0; k < count; ++k)
        items.push_back({base + k, QStringLiteral("%1 %2").arg(word).arg(k + 1), enabled, k == ticked});
    return items;
}

// Like numbered, with given names. An item's id and tick follow from the name's position, so
// reordering or filtering a list changes what its ids stand for.
std::vector<WallMenuItem> named(const QStringList &names, int base, int ticked, bool enabled) {
    std::vector<WallMenuItem> items;
    for (int k = 0; k < names.size(); ++k)
        items.push_back({base + k, names[k], enabled, k == ticked});
    return items;
}

// Offers the values 0 to 9, and the id carries the value itself: base 5600 and 3 pixels give 5603.
// A stored value above 9 leaves the submenu without a tick.
std::vector<WallMenuItem> adjust(const QString &pixel, int base, int ticked) {
    std::vector<WallMenuItem> items;
    for (int v = 0; v < 10; ++v)
        items.push_back({base + v, QStringLiteral("%1 %2").arg(v).arg(pixel), true, v == ticked});
    return items;
}

/// 5100, 5101 and the detach item, common to both sets.
void addSplicingItems(std::vector<WallMenuEntry> &menu,
                      const PanelRecord &p,
                      const WallMenuContext &c,
                      const WallMenuWords &w) {
    const QString cancel = w("String_CancelStitching", "Cancel Splicing");
    // Splicing needs at least two panels in the last rubber band, and the clicked panel must be
    // one of them and not yet spliced.
    menu.push_back(item({kSplice,
                         w("String_ScreenStitching", "Screen Splicing"),
                         c.selectedCount > 1 && p.selected && !p.spliced,
                         false}));
    menu.push_back(item({kCancel, cancel, p.spliced, false}));
    // The tick shows that the panel is cut out while its screen still exists. The panel number
    // counts from 1, so index 4 reads "Screen 5 - Cancel Splicing".
    menu.push_back(
        item({kDetach,
              QStringLiteral("%1 %2 - %3").arg(w("String_Screen", "Screen")).arg(p.index + 1).arg(cancel),
              p.spliced,
              p.spliced && p.detached}));
}

} // namespace

QStringList WallTypeNames() {
    return BoardType::Names();
}

QStringList WallUhdTypeNames() {
    return list({"UHD-HDMI", "UHD-DVI", "UHD-HDMI-1.4", "UHD-HDMI-2.2"});
}

QStringList WallFormatNames(int type, int boardModel, const QString &timingText, const QString &noSignal) {
    // A pass-through type yields exactly one name, which the menu and the tip rely on. An empty
    // timing, or one starting with 0, counts as no signal; "1920x1080p60" is shown as it is.
    if (BoardType::IsDirect(type))
        return {timingText.isEmpty() || timingText.startsWith(QLatin1Char('0')) ? noSignal : timingText};
    switch (type) {
    case BoardType::kYPbPr:
        // Among the types in this switch, only YPbPr depends on the board model: model 13 has a
        // list of its own.
        return FormatEntries(boardModel == 13 ? FormatList::YPbPr6 : FormatList::YPbPr2);
    case BoardType::kCvbs:
        return FormatEntries(FormatList::Cvbs2);
    case BoardType::kSdi:
        return FormatEntries(FormatList::Sdi29);
    default:
        break;
    }
    // For these types the board model picks the list, and models not named here share the common
    // one.
    if (type == BoardType::kFiber || type == BoardType::kHdbt || BoardType::IsUhd(type)) {
        switch (boardModel) {
        case 10:
        case 11:
            return FormatEntries(FormatList::L12);
        case 12:
            return FormatEntries(FormatList::L18);
        case 14:
            return rotatingFormats();
        case 15:
            return FormatEntries(FormatList::L21);
        default:
            return uhdCommon();
        }
    }
    // Types that reach this point, such as DVI, VGA and HDMI, have one list for board models 5 and
    // 6 and another for the rest.
    return FormatEntries(boardModel == 5 || boardModel == 6 ? FormatList::L11b : FormatList::L11);
}

QStringList ControllerTypeNames() {
    // A name's position is its output type number, which the tick and the ids depend on; a name
    // added in the middle would shift the types after it.
    return list({"Fiber",
                 "SDI",
                 "HDBST",
                 "DVI",
                 "CVBS",
                 "YPbPr",
                 "VGA",
                 "HDMI",
                 "HDMI-Direct",
                 "UHD-HDMI",
                 "UHD-DVI",
                 "UHD-HDMI-1.4",
                 "UHD-HDMI-2.2"});
}

QStringList
ControllerFormatNames(int type, bool uhdFormatList, const QString &signalText, const QString &noSignal) {
    // The signal text is tested only for being empty; the leading 0 that WallFormatNames also
    // checks for plays no part here.
    if (type == BoardType::kHdmiDirect)
        return {signalText.isEmpty() ? noSignal : signalText};
    return FormatEntries(ControllerOutputFormatList(type, uhdFormatList).value_or(FormatList::L8));
}

std::vector<WallMenuEntry>
BuildControllerWallMenu(const PanelRecord &p, const WallMenuContext &c, const WallMenuWords &w) {
    std::vector<WallMenuEntry> menu;
    const bool uhd = BoardType::IsUhd(p.outputType);
    const QString cancel = w("String_CancelStitching", "Cancel Splicing");
    // The same condition as in the standard menu, but here the detach item is added only for a
    // splicer.
    menu.push_back(item({kSplice,
                         w("String_ScreenStitching", "Screen Splicing"),
                         c.selectedCount > 1 && p.selected && !p.spliced,
                         false}));
    menu.push_back(item({kCancel, cancel, p.spliced, false}));
    if (c.splicer)
        menu.push_back(
            item({kDetach,
                  QStringLiteral("%1 %2 - %3").arg(w("String_Screen", "Screen")).arg(p.index + 1).arg(cancel),
                  p.spliced,
                  p.spliced && p.detached}));
    menu.push_back(separator());

    std::vector<WallMenuItem> inputs;
    // Inputs are lettered from A: k = 2 gives "HD C" with id 5202.
    for (int k = 0; k < c.inputs; ++k)
        inputs.push_back(
            {kInputBase + k, QStringLiteral("HD %1").arg(QChar(u'A' + k)), true, k == p.inputPort});
    menu.push_back(submenu(w("String_Input_Select", "Input Select"), std::move(inputs)));
    menu.push_back(separator());
    // The output cannot be changed while the panel is spliced; the input choices above stay
    // enabled.
    menu.push_back(
        submenu(w("String_Output_Select", "Output Select"),
                numbered(QStringLiteral("HDMI"), c.outputs, kOutputBase, p.outputPort, !p.spliced)));

    std::vector<WallMenuItem> types;
    if (uhd) {
        // The UHD names form a list of their own that starts at the first UHD type, so both tick
        // and id are relative to it: type 10 ticks the second name, id 5401. Code that handles the
        // id must know which of the two lists was shown.
        types = named(WallUhdTypeNames(), kTypeBase, p.outputType - BoardType::kUhdHdmi, !p.spliced);
    } else {
        // The enabled state given here is replaced by the loop below. Types that cannot be chosen
        // stay in the list, greyed, so that position and type number remain the same.
        types =
            named(ControllerTypeNames().mid(0, BoardType::kHdmiDirect + 1), kTypeBase, p.outputType, true);
        // DVI, CVBS, YPbPr, VGA and HDMI are the choices, and only from one of them.
        const bool changeable =
            !p.spliced && p.outputType >= BoardType::kDvi && p.outputType != BoardType::kHdmiDirect;
        for (std::size_t k = 0; k < types.size(); ++k)
            types[k].enabled =
                changeable && k >= std::size_t(BoardType::kDvi) && k != std::size_t(BoardType::kHdmiDirect);
    }
    menu.push_back(submenu(w("String_OutputType", "Output Type"), std::move(types)));

    // Format names supplied by the program take precedence over those derived from the type.
    const QStringList formats =
        c.formatNames.isEmpty()
            ? ControllerFormatNames(
                  p.outputType, c.uhdFormatList, c.timingText, w("String_NoSignal", "No Signal"))
            : c.formatNames;
    // A pass-through output follows its signal, so its single entry is for information only.
    const bool formatsLocked = p.spliced || p.outputType == BoardType::kHdmiDirect;
    menu.push_back(submenu(w("String_OutputFormat", "Output Format"),
                           named(formats, kFormatBase, p.outputFormat, !formatsLocked)));
    menu.push_back(separator());

    const QStringList offOn = {w("String_OFF", "OFF"), w("String_ON", "ON")};
    // "OFF" and "ON" stand at 0 and 1, matching the stored value. Outputs that are not UHD get -1,
    // so neither choice is ticked, though both can still be chosen.
    menu.push_back(
        submenu(w("String_Mirror", "Mirror"), named(offOn, kMirrorBase, uhd ? p.mirror : -1, !p.spliced)));
    menu.push_back(submenu(w("String_TestPattern", "Test Pattern"),
                           named(offOn, kTestPatternBase, uhd ? p.testPattern : -1, !p.spliced)));
    if (!c.splicer) {
        const QString pixel = w("String_Pixel", "Pixel");
        // Only units that are no splicer offer these. The left and top bezels stand for the whole
        // adjustment, as ApplyAdjust writes those fields in each of its cases.
        menu.push_back(separator());
        menu.push_back(submenu(w("String_Horizonal_Margin", "Horizontal adjust (%)"),
                               adjust(pixel, kHorizontalBase, p.bezelLeft)));
        menu.push_back(submenu(w("String_Vertical_Margin", "Vertical adjust (%)"),
                               adjust(pixel, kVerticalBase, p.bezelTop)));
    }
    return menu;
}

std::vector<WallMenuEntry>
BuildWallMenu(const PanelRecord &p, const WallMenuContext &c, const WallMenuWords &w) {
    std::vector<WallMenuEntry> menu;
    const bool uhd = BoardType::IsUhd(p.outputType);
    const QString on = w("String_ON", "ON");
    const QString off = w("String_OFF", "OFF");
    const QString pixel = w("String_Pixel", "Pixel");
    // These two submenus appear in both layouts below, each time between different separators, so
    // they are built on demand where they are needed.
    const auto inputs = [&] {
        return submenu(w("String_Input_Select", "Input Select"),
                       numbered(w("String_Input", "Input"), c.inputs, kInputBase, p.inputPort, true));
    };
    const auto outputs = [&] {
        return submenu(
            w("String_Output_Select", "Output Select"),
            numbered(w("String_Output", "Output"), c.outputs, kOutputBase, p.outputPort, !p.spliced));
    };
    const QString typeTitle = w("String_OutputType", "Output Type");
    const QString formatTitle = w("String_OutputFormat", "Output Format");
    const QString hTitle = w("String_Horizonal_Margin", "Horizontal adjust (%)");
    const QString vTitle = w("String_Vertical_Margin", "Vertical adjust (%)");
    addSplicingItems(menu, p, c, w);

    // This board model has a complete layout of its own and returns early; nothing after this
    // block applies to it.
    if (c.boardModel == kRotatingBoardModel) {
        const QStringList angles = {off, QStringLiteral("90"), QStringLiteral("180")};
        // The same three angles are offered twice, here and at the end of the menu, under separate
        // id ranges (2600 and 9600), so a handler can tell the two apart. Both are ticked from the
        // panel's mirror value: 0 off, 1 for 90, 2 for 180.
        menu.push_back(submenu(QStringLiteral("%1 %2 - %3")
                                   .arg(w("String_Screen", "Screen"))
                                   .arg(p.index + 1)
                                   .arg(w("String_Mirror", "Mirror")),
                               named(angles, kPanelMirrorBase, p.mirror, true)));
        menu.push_back(separator());
        menu.push_back(inputs());
        menu.push_back(separator());
        menu.push_back(outputs());
        // For a type that is not UHD the submenu is kept but empty, so the layout of the menu does
        // not change with the type.
        menu.push_back(submenu(typeTitle,
                               uhd ? named(WallUhdTypeNames(), kTypeBase, p.outputType - 9, !p.spliced)
                                   : std::vector<WallMenuItem>{}));
        // The formats are disabled throughout: the submenu shows the current one without offering
        // a change.
        menu.push_back(submenu(formatTitle,
                               uhd ? named(rotatingFormats(), kFormatBase, p.outputFormat, false)
                                   : std::vector<WallMenuItem>{}));
        menu.push_back(separator());
        menu.push_back(submenu(hTitle, adjust(pixel, kHorizontalBase, p.bezelLeft)));
        menu.push_back(submenu(vTitle, adjust(pixel, kVerticalBase, p.bezelTop)));
        menu.push_back(separator());
        menu.push_back(submenu(w("String_Mirror", "Mirror"), named(angles, kMirrorBase, p.mirror, true)));
        return menu;
    }

    menu.push_back(separator());
    menu.push_back(inputs());
    menu.push_back(separator());
    menu.push_back(outputs());
    if (uhd) {
        // The tick is relative to the first UHD type, 9: output type 11 ticks the third name.
        menu.push_back(
            submenu(typeTitle, named(WallUhdTypeNames(), kTypeBase, p.outputType - 9, !p.spliced)));
    } else {
        std::vector<WallMenuItem> types = named(WallTypeNames(), kTypeBase, p.outputType, true);
        // Types 0 to 2 and the pass-through types are fixed: a panel can neither leave them nor
        // switch to them. Type changes are also locked while the panel is spliced.
        const bool typeChangeable = !p.spliced && p.outputType >= 3 && !BoardType::IsDirect(p.outputType);
        for (std::size_t k = 0; k < types.size(); ++k)
            types[k].enabled = typeChangeable && k >= 3 && k != std::size_t(BoardType::kHdmiDirect);
        menu.push_back(submenu(typeTitle, std::move(types)));
    }
    const QStringList formats =
        WallFormatNames(p.outputType, c.boardModel, c.timingText, w("String_NoSignal", "No Signal"));
    // The formats are built disabled, so this submenu mainly shows the current state; types
    // without a tick pass -1.
    std::vector<WallMenuItem> formatItems =
        named(formats, kFormatBase, ticksFormat(p.outputType) ? p.outputFormat : -1, false);
    // front() is valid here because WallFormatNames returns exactly one name for a pass-through
    // type.
    if (BoardType::IsDirect(p.outputType))
        formatItems.front().enabled = true;
    menu.push_back(submenu(formatTitle, std::move(formatItems)));
    menu.push_back(separator());
    // A splicer gets mirror and test pattern; other units get the two adjustments and the sync
    // lock, which is available only while the panel is spliced.
    if (c.splicer) {
        menu.push_back(submenu(w("String_Mirror", "Mirror"), named({off, on}, kMirrorBase, p.mirror, true)));
        menu.push_back(submenu(w("String_TestPattern", "Test Pattern"),
                               named({off, on}, kTestPatternBase, p.testPattern, !p.spliced)));
    } else {
        menu.push_back(submenu(hTitle, adjust(pixel, kHorizontalBase, p.bezelLeft)));
        menu.push_back(submenu(vTitle, adjust(pixel, kVerticalBase, p.bezelTop)));
        menu.push_back(
            item({kSyncLock, w("String_SyncLock", "Sync lock"), p.spliced, p.spliced && p.syncLock}));
    }
    return menu;
}

// The pointer refers into the given menu and is valid only as long as that menu lives unchanged.
// Testing the kind first keeps the default item inside a submenu or separator entry, whose id is
// 0, from matching. If an id occurs twice, the first one wins.
const WallMenuItem *FindWallMenuItem(const std::vector<WallMenuEntry> &menu, int id) {
    for (const WallMenuEntry &e : menu) {
        if (e.kind == WallMenuEntry::Item && e.item.id == id)
            return &e.item;
        if (e.kind == WallMenuEntry::Submenu) {
            for (const WallMenuItem &i : e.submenu.items) {
                if (i.id == id)
                    return &i;
            }
        }
    }
    return nullptr;
}

QString WallPanelTip(const PanelRecord &p, const WallMenuContext &c, const WallMenuWords &w) {
    const auto line = [](const QString &field, const QString &value) {
        // Passing both texts to one arg() call fills the two places in a single pass, so a percent
        // sign in a caption cannot be mistaken for a place marker.
        return QStringLiteral("%1\t %2\t\r\n").arg(field, value);
    };
    QString tip;
    // A panel cut out of its screen reads as not spliced here, although its record still belongs
    // to the screen.
    tip += line(p.caption,
                p.spliced && !p.detached ? w("String_Stitching_YES", "In Screen Splicing")
                                         : w("String_Stitching_NO", "Not In Screen Splicing"));
    tip += line(w("String_Input_Select", "Input Select"),
                QStringLiteral("%1 %2").arg(w("String_Input", "Input")).arg(p.inputPort + 1));
    tip += line(w("String_Output_Select", "Output Select"),
                QStringLiteral("%1 %2").arg(w("String_Output", "Output")).arg(p.outputPort + 1));
    const bool ownTypes = !c.typeNames.isEmpty();
    const QStringList types = ownTypes                         ? c.typeNames
                              : BoardType::IsUhd(p.outputType) ? WallUhdTypeNames()
                                                               : WallTypeNames();
    // The program's own names are indexed by the type number itself, while the wall's UHD names
    // start at type 9: type 11 reads entry 2, "UHD-HDMI-1.4".
    const int typeIndex = !ownTypes && BoardType::IsUhd(p.outputType) ? p.outputType - 9 : p.outputType;
    // value() gives an empty text for an index outside the list, so an unknown type leaves the
    // field blank.
    tip += line(w("String_OutputType", "Output Type"), types.value(typeIndex));
    const QStringList formats =
        c.formatNames.isEmpty()
            ? WallFormatNames(p.outputType, c.boardModel, c.timingText, w("String_NoSignal", "No Signal"))
            : c.formatNames;
    // A pass-through type has a single entry, so the stored format number is not used for it.
    const int formatIndex = BoardType::IsDirect(p.outputType) ? 0 : p.outputFormat;
    // A format outside the type's list has no line of its own program's lists.
    if (c.formatNames.isEmpty() || (formatIndex >= 0 && formatIndex < formats.size()))
        tip += line(w("String_OutputFormat", "Output Format"), formats.value(formatIndex));
    const QString pixel = w("String_Pixel", "Pixel");
    const struct {
        const char *key;
        const char *english;
        int value;
    } bezels[] = {{"String_H_Left_Margin", "Left (Pixels)", p.bezelLeft},
                  {"String_H_Right_Margin", "Right (Pixels)", p.bezelRight},
                  {"String_V_Top_Margin", "Top (Pixels)", p.bezelTop},
                  {"String_V_Bottom_Margin", "Bottom (Pixels)", p.bezelBottom}};
    // The four bezels appear in a fixed order: left, right, top, bottom.
    for (const auto &b : bezels)
        tip += line(w(b.key, b.english), QStringLiteral("%1 %2").arg(b.value).arg(pixel));
    // This tests the splice alone, so a cut-out panel also shows the sync lock of its screen.
    if (p.spliced)
        tip += line(w("String_SyncLock", "Sync lock"),
                    p.syncLock ? w("String_ON", "ON") : w("String_OFF", "OFF"));
    return tip;
}
