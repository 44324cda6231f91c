// The found-device list's own column header measures its sections in the face it draws them in; the
// list must look exactly as a list with Qt's header, which measures them in the bold face.
#include "switcher/network/device_list_binding.h"

#include "platform/designed_fonts.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void Fill(QTreeWidget &list, const QFont &font) {
    list.setFont(font);
    list.setRootIsDecorated(false);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setHeaderLabels({QStringLiteral("Device Name"),
                          QStringLiteral("IP Address"),
                          QStringLiteral("MAC Address"),
                          QStringLiteral("Version")});
    const int widths[] = {140, 170, 150, 100};
    for (int column = 0; column < 4; ++column)
        list.setColumnWidth(column, widths[column]);
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{"VWC-1", "192.168.1.50", "00 1A 2B 3C 4D 5E", "3"}));
    list.resize(562, 75);
}

// The Switch pages' fonts: the application's own (the video wall) and the designed 12-pixel Arial
// (the matrix), at a few sizes around them.
TEST(FoundDeviceListView, LooksAsAListWithQtsHeader) {
    const QFont fonts[] = {QApplication::font(),
                           Forms::DesignedPixelFont(QStringLiteral("Arial"), 11),
                           Forms::DesignedPixelFont(QStringLiteral("Arial"), 12),
                           Forms::DesignedPixelFont(QStringLiteral("Arial"), 14)};
    for (const QFont &font : fonts) {
        QTreeWidget qts;
        std::unique_ptr<QTreeWidget> ours(MakeFoundDeviceListView(nullptr));
        Fill(qts, font);
        Fill(*ours, font);
        EXPECT_EQ(ours->header()->sizeHint().height(), qts.header()->sizeHint().height())
            << font.toString().toStdString();
        EXPECT_EQ(ours->header()->stretchLastSection(), qts.header()->stretchLastSection());
        EXPECT_EQ(ours->grab().toImage(), qts.grab().toImage()) << font.toString().toStdString();
    }
}

} // namespace
