#pragma once
// The rows the setting pages of frmMAIN are built from: a right-aligned label, a setting control
// (a drop-down list, or a scroll bar with the label that shows its value) and the row's Apply
// button, placed in a column of the page.
#include "extender/frm_main.h"

/// Left edges and widths of one column of rows, twips.
struct frmMAIN::Column {
    int label;
    int labelWidth;
    int control;
    int controlWidth;
    int apply;

    static constexpr int kLabelHeight = 255;
    static constexpr int kListHeight = 315;
    static constexpr int kButtonHeight = 375;
    static constexpr int kApplyWidth = 1095;

    constexpr Forms::TwipsRect labelPlace(int top) const { return {label, top, labelWidth, kLabelHeight}; }
    constexpr Forms::TwipsRect listPlace(int top) const {
        return {control, top - 35, controlWidth, kListHeight};
    }
    constexpr Forms::TwipsRect barPlace(int top) const {
        return {control, top, controlWidth - 540, kLabelHeight};
    }
    constexpr Forms::TwipsRect valuePlace(int top) const {
        return {control + controlWidth - 480, top, 480, kLabelHeight};
    }
    constexpr Forms::TwipsRect applyPlace(int top) const {
        return {apply, top - 60, kApplyWidth, kButtonHeight};
    }
};

/// A row with a drop-down list; apply < 0: the row has no Apply button of its own.
struct frmMAIN::ListRow {
    const char *label;
    const char *caption;
    const char *toolTip;
    QComboBox *frmMAIN::*list;
    const char *listName;
    const char *tag;
    int apply;
    const char *applyToolTip;
};

/// A row with a scroll bar and the label that shows its value (a minute count).
struct frmMAIN::ScrollRow {
    const char *label;
    const char *caption;
    const char *toolTip;
    QScrollBar *frmMAIN::*bar;
    const char *barName;
    const char *tag;
    int minimum;
    int maximum;
    int value;
    QLabel *frmMAIN::*valueLabel;
    const char *valueName;
    const char *valueToolTip;
    int apply;
    const char *applyToolTip;
};
