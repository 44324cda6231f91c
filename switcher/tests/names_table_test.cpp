/*
 * Checks the table of names for outputs, inputs, scenarios, route presets and OSD modes: the order
 * of its keys, its range checks and the port labels. The table is built from the port counts and a
 * language table before it is asked for names.
 */
#include "switcher/files/names_table.h"

#include "switcher/files/language_keys.h"
#include "switcher/tests/test_support.h"

#include <gtest/gtest.h>

TEST(NamesTable, KeysFollowTheTableOrderWithDefaultNames) {
    LanguageTable english(matrixLanguageDefinition());
    NamesTable names;
    names.BuildNamesTable(2, 3, english);
    const std::vector<IniKey> keys = names.keys();
    // Fatal because the positions below index this list. They are running sums: 2 outputs and 3
    // inputs put the first scenario at 5, and 30 scenarios put the first route preset at 35.
    ASSERT_EQ(keys.size(), 2u + 3u + 30u + 35u + 10u);
    const std::pair<size_t, const char *> expected[] = {
        {0, "Output 1"},
        {1, "Output 2"},
        {2, "Input 1"},
        {4, "Input 3"},
        {5, "Scenario 1"},
        {34, "Scenario 30"},
        {35, "RouteMode 1"},
        {69, "RouteMode 35"},
        {70, "OSDMode 1"},
        {79, "OSDMode 10"},
    };
    for (const auto &[position, key] : expected)
        EXPECT_EQ(keys[position].name, key) << position;
    // Key and shown text can differ: the key RouteMode 35 carries the text Preset 35.
    EXPECT_EQ(*keys[69].text, "Preset 35");
    EXPECT_EQ(*keys[79].text, "Preset 10");
    EXPECT_EQ(*keys[34].text, "Scenario 30");
}

TEST(NamesTable, LookupsAndRenamesOutsideTheTableDoNothing) {
    LanguageTable english(matrixLanguageDefinition());
    NamesTable names;
    names.BuildNamesTable(1, 1, english);
    EXPECT_EQ(names.GetScenarioName(29), "Scenario 30");
    // Indexes count from 0, so 29 is the last of 30 scenarios and 30 is already outside.
    EXPECT_EQ(names.GetScenarioName(30), "");
    EXPECT_EQ(names.GetRoutePresetName(35), "");
    EXPECT_EQ(names.GetOsdModeName(-1), "");
    EXPECT_EQ(names.outputName(1), "");
    EXPECT_FALSE(names.setOsdModeName(10, "x"));
    EXPECT_TRUE(names.setOsdModeName(9, "x"));
    EXPECT_EQ(names.GetOsdModeName(9), "x");
}

TEST(NamesTable, PortLabels) {
    EXPECT_EQ(NamesTable::FormatPortLetterName(0), "HD A");
    EXPECT_EQ(NamesTable::FormatPortLetterName(1), "HD B");
    EXPECT_EQ(NamesTable::FormatPortNumberName(0), "HDMI 1");
    EXPECT_EQ(NamesTable::FormatPortNumberName(15), "HDMI 16");
}
