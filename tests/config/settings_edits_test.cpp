/*
 * Tests the settings dialog's field handlers. Text left in a length field is parsed in the chosen
 * unit and stored in Settings as tenths of a millimetre, and a price field feeds a float. Each
 * outcome says what text the field shows next and whether to raise an error or a warning.
 */
#include "config/settings_edits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tables.h"
#include "core/text_numbers.h"

namespace trimora {
namespace {

namespace fs = std::filesystem;

constexpr LengthUnit kMm = 0;
constexpr LengthUnit kFeetInches = 5;

TEST(SettingsLengthField, CanonicalTextBecomesTheSetting) {
    Settings s;
    s.JedMere = kMm;
    // 3.14 is cut to one decimal, 3.1, and stored as 31 tenths of a millimetre.
    const LengthFieldOutcome kerf =
        LeaveSettingsLengthField(s, SettingsLengthField::testera, "3.14", "0.4", kMm);
    EXPECT_EQ(kerf.error, 0);
    EXPECT_EQ(kerf.warning, 0);
    EXPECT_TRUE(kerf.changed);
    EXPECT_EQ(kerf.text, "3.1");
    EXPECT_EQ(s.Testera, 31);

    const LengthFieldOutcome width =
        LeaveSettingsLengthField(s, SettingsLengthField::defwidth, "5' 6\"", "1", kFeetInches);
    EXPECT_EQ(width.text, "5' 6\"");
    EXPECT_EQ(s.DefSheetWidth, 16764);
}

TEST(SettingsLengthField, RejectedTextGetsTheRememberedTextBack) {
    struct Case {
        LengthUnit unit;
        const char* typed;
        int error;
    };
    // Each case, the empty text too, gives its own error code and restores the remembered text,
    // leaving Visak at 60.
    for (const Case& c : {Case{kMm, "abc", 272}, Case{kFeetInches, "5.5", 274},
                          Case{kFeetInches, "1 2 3", 277}, Case{kMm, "", 272}}) {
        Settings s;
        s.Visak = 60;
        const LengthFieldOutcome out =
            LeaveSettingsLengthField(s, SettingsLengthField::minviska, c.typed, "6", c.unit);
        EXPECT_EQ(out.error, c.error) << c.typed;
        EXPECT_EQ(out.text, "6");
        EXPECT_FALSE(out.changed);
        EXPECT_EQ(s.Visak, 60);
    }
}

TEST(SettingsLengthField, KerfBeyondWhatTheSettingHoldsWarns) {
    Settings s;
    s.Testera = 4;
    const LengthFieldOutcome out =
        LeaveSettingsLengthField(s, SettingsLengthField::testera, "7000", "0.4", kMm);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.warning, kTextNotAValidValue);
    EXPECT_EQ(out.text, "7000");
    EXPECT_EQ(s.Testera, 4);
}

TEST(PriceField, NumberTakenOtherwiseWarningAndPriceBack) {
    float price = 0.1f;
    PriceOutcome out = ChangePriceField(price, "abc");
    EXPECT_EQ(out.warning, kTextNotAValidValue);
    ASSERT_TRUE(out.text.has_value());
    EXPECT_EQ(*out.text, "0.1");
    EXPECT_FLOAT_EQ(price, 0.1f);

    out = ChangePriceField(price, "12.5");
    EXPECT_TRUE(out.changed);
    EXPECT_EQ(out.warning, 0);
    EXPECT_FLOAT_EQ(price, 12.5f);

    // Possible starts of a number are neither taken nor warned about.
    for (const char* typing : {"", "-", "."}) {
        out = ChangePriceField(price, typing);
        EXPECT_FALSE(out.changed);
        EXPECT_EQ(out.warning, 0);
    }
    // 1e300 overflows a float, so it warns and restores the old price.
    out = ChangePriceField(price, "1e300");
    EXPECT_EQ(out.warning, kTextNotAValidValue);
    EXPECT_EQ(*out.text, "12.5");
    EXPECT_EQ(PriceFieldText(12.5f), "12.5");
    // Rounded to two decimals with trailing zeros dropped.
    EXPECT_EQ(PriceFieldText(1234.5678f), "1234.57");
}

TEST(CellsKeptWarning, TableTextThenTheCount) {
    EXPECT_EQ(
        CellsKeptWarning("A length could not be converted.", "Cells that kept their text:", 3),
        "A length could not be converted.\nCells that kept their text: 3");
}

}  // namespace
}  // namespace trimora
