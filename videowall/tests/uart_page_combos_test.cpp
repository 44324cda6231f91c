// The UART page's lists: filled from the stored choice and the chain, read back in order.
#include "videowall/uart_page_combos.h"
#include "videowall/videowall_language_keys.h"

#include "switcher/files/language_table.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Page {
    QComboBox port, baud, dataBits, parity, stopBits, device, card;
    QCheckBox a, b, c;
    UartPageControls controls() {
        return {&port, &baud, &dataBits, &parity, &stopBits, &device, &card, {&a, &b, &c}};
    }
};

TEST(UartPageCombos, FillsFromTheChoiceAndReadsBackUpToTheFirstListWithoutSelection) {
    LanguageTable language(videoWallLanguageDefinition());
    Page page;
    UartPageChoice stored;
    stored.baudRate = 2;
    FillFirmwarePageCombos(page.controls(), stored, 0, language, QString(), QStringLiteral("no port"));
    EXPECT_EQ(page.baud.count(), 9);
    EXPECT_EQ(page.baud.currentText(), "9600");
    EXPECT_EQ(page.dataBits.currentText(), "8");
    EXPECT_EQ(page.parity.currentText(), "None");
    EXPECT_EQ(page.stopBits.itemText(1), "1.5");
    EXPECT_EQ(page.device.count(), 1); // no unit registered: one device all the same
    EXPECT_EQ(page.device.itemText(0), "Device 1");
    EXPECT_TRUE(page.card.isHidden());
    EXPECT_TRUE(page.b.isChecked());
    EXPECT_FALSE(page.a.isChecked());

    page.port.setCurrentIndex(page.port.count() - 1);
    page.baud.setCurrentIndex(7);
    page.parity.setCurrentIndex(-1); // the reading stops here
    page.stopBits.setCurrentIndex(2);
    page.a.setChecked(true);
    UartPageChoice read = stored;
    ReadSerialSettingsFromUi(page.controls(), read);
    EXPECT_EQ(read.baudRate, 7);
    EXPECT_EQ(read.parity, stored.parity);
    EXPECT_EQ(read.stopBits, stored.stopBits);
    EXPECT_TRUE(read.flags[0]); // the boxes are read whatever the lists hold
    UartPageChoice none;
    ReadSerialSettingsFromUi({}, none); // every control may be absent
    EXPECT_EQ(none.baudRate, 7);
}

} // namespace
