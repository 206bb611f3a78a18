/*
 * Drives the distance window, opened from the main window's button, and checks what its four boxes
 * hold after Command1 is pressed. Miles is speed times time and km is miles times 1.609344, so 60
 * and 7 give 420 and 675.92448. The DistanceWindow fixture finds the boxes once in SetUp, and
 * calculateWith types both inputs and clicks; every test and the three parameterized suites build
 * on the two. Messages are read back through takeMessages. The suites show that time is checked
 * before speed, that a failing step leaves earlier boxes untouched, and that the locale at the
 * click governs reading and writing.
 */
#include <QAccessible>
#include <QLocale>
#include <QTest>

#include <array>
#include <utility>

#include "app/form1.h"
#include "calculators/form2.h"
#include "guitest.h"

#include "tests/casename.h"

namespace {

// Each test gets its own Form2; the pointers stay null until SetUp fills them by object name.
class DistanceWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        click(child<QPushButton>(&mainWindow(), "cmdDistance"));
        // ASSERT stops SetUp here, so no test body runs without exactly one visible distance
        // window.
        ASSERT_EQ(visibleWindows<Form2>().size(), 1);
        window = visibleWindows<Form2>().front();
        speed = child<QLineEdit>(window, "txtSpeed");
        time = child<QLineEdit>(window, "txtTime");
        miles = child<QLineEdit>(window, "txtDistance");
        km = child<QLineEdit>(window, "txtKm");
        calculate = child<QPushButton>(window, "Command1");
    }

    // Types speed before time, then clicks; DistanceFailure compares speed's text with the second
    // value alone, so a second call must leave only the new texts.
    void calculateWith(const QString& speedText, const QString& timeText) {
        type(speed, speedText);
        type(time, timeText);
        click(calculate);
    }

    Form2* window = nullptr;
    QLineEdit* speed = nullptr;
    QLineEdit* time = nullptr;
    QLineEdit* miles = nullptr;
    QLineEdit* km = nullptr;
    QPushButton* calculate = nullptr;
};

TEST_F(DistanceWindow, SixtyForSevenHoursGivesMilesAndKm) {
    calculateWith("60", "7");
    EXPECT_EQ(miles->text(), QStringLiteral("420"));
    EXPECT_EQ(km->text(), QStringLiteral("675.92448"));
    EXPECT_TRUE(takeMessages().isEmpty());
}

// Both results are wider than their boxes; each must be read from its first digit.
TEST_F(DistanceWindow, AResultWiderThanItsBoxIsWrittenWholeAndShownFromItsStart) {
    // 123456789 × 1000.5 = 123518517394.5 miles, and that times 1.609344 gives the km text.
    calculateWith("123456789", "1000.5");
    EXPECT_EQ(miles->text(), QStringLiteral("123518517394.5"));
    EXPECT_EQ(km->text(), QStringLiteral("198783784857.734"));
    EXPECT_EQ(miles->cursorPosition(), 0);
    EXPECT_EQ(km->cursorPosition(), 0);
    EXPECT_EQ(speed->cursorPosition(), speed->text().size())
        << "typing leaves the cursor at its end";
}

// Both boxes are empty, yet only the time is named, so time is read first and the speed is never
// reached.
TEST_F(DistanceWindow, NewWindowWithEmptyBoxesToldTheTimeIsNoNumber) {
    click(calculate);
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The time is not a number.")});
    EXPECT_TRUE(miles->text().isEmpty());
    EXPECT_TRUE(km->text().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

struct FailureCase {
    const char* name;
    const char* speed;
    const char* time;
    const char* miles;  // after the failure; the earlier result was 420 and 675.92448
    const char* km;
    const char* message;
};

// Lets gtest print the case name, not the raw struct, when a case fails.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class DistanceFailure : public DistanceWindow, public testing::WithParamInterface<FailureCase> {};

TEST_P(DistanceFailure, KeepsWhatWasWrittenBeforeTheFailingStep) {
    const FailureCase& c = GetParam();
    // A first good calculation puts 420 and 675.92448 in place, so any box a failing step writes
    // shows up as a change.
    calculateWith("60", "7");
    calculateWith(QString::fromLatin1(c.speed), QString::fromLatin1(c.time));
    EXPECT_EQ(takeMessages(), QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(miles->text(), QString::fromLatin1(c.miles));
    EXPECT_EQ(km->text(), QString::fromLatin1(c.km));
    EXPECT_EQ(speed->text(), QString::fromLatin1(c.speed)) << "inputs keep what was typed";

    // The window stays usable: the next calculation starts afresh.
    calculateWith("10", "2");
    // 10 × 2 = 20 miles, and 20 × 1.609344 = 32.18688 km, with no trace of the failed step.
    EXPECT_EQ(miles->text(), QStringLiteral("20"));
    EXPECT_EQ(km->text(), QStringLiteral("32.18688"));
}

// "fast" and "long" name the time, since it is checked first. A comma earns the hint before any
// range test, so 1,5e400 is not called too large. 1e200 × 1e200 = 1e400 passes the double range.
// 1.5e308 fits as miles, but times 1.609344 overflows, so only km keeps its old text. The largest
// double, written with 15 digits as 1.79769313486232E+308, lies above itself and cannot be read
// back.
INSTANTIATE_TEST_SUITE_P(
    Steps, DistanceFailure,
    testing::Values(
        FailureCase{"EmptySpeed", "", "7", "420", "675.92448", "The speed is not a number."},
        FailureCase{"WordsInBoth", "fast", "long", "420", "675.92448", "The time is not a number."},
        FailureCase{"CommaThousandsInSpeed", "1,500", "7", "420", "675.92448",
                    "The speed is not a number: write it with a decimal point and no thousands "
                    "separators, as in 1500.5."},
        FailureCase{"SpeedTooLarge", "1e400", "7", "420", "675.92448",
                    "The speed is too large: a figure can be at most about 1.8E+308."},
        FailureCase{"NegativeTimeTooLarge", "60", "-1e400", "420", "675.92448",
                    "The time is too large: a figure can be at most about 1.8E+308."},
        FailureCase{"ProductOverflows", "1e200", "1e200", "420", "675.92448",
                    "Overflow: the result is too large for a number."},
        FailureCase{"CommaMantissaTooLargeInSpeed", "1,5e400", "7", "420", "675.92448",
                    "The speed is not a number: write it with a decimal point and no thousands "
                    "separators, as in 1500.5."},
        FailureCase{"KmOverflowsAfterMilesWritten", "1.5e308", "1", "1.5E+308", "675.92448",
                    "Overflow: the distance in km is too large for a number."},
        FailureCase{"MilesCannotBeReadBack", "1.7976931348623157e308", "1", "1.79769313486232E+308",
                    "675.92448",
                    "The distance in miles cannot be read back as a number, so the distance "
                    "in km cannot be worked out."}),
    CaseName{});

struct PasteCase {
    const char* name;
    QString speed;        // pasted
    const char* message;  // empty when the calculation succeeds
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class DistancePaste : public DistanceWindow, public testing::WithParamInterface<PasteCase> {};

// A figure copied from a terminal, a spreadsheet cell or a web page brings a line break or
// no-break spaces along. The box keeps them, though it shows a line break as a space; they are
// read as blanks around the figure, and inside it they make no number.
TEST_P(DistancePaste, ReadsLineBreaksAndNoBreakSpacesAroundAFigure) {
    const PasteCase& c = GetParam();
    type(time, QStringLiteral("7"));
    paste(speed, c.speed);
    // ASSERT ends the case if the box altered the pasted text, since the reading would then go
    // untested.
    ASSERT_EQ(speed->text(), c.speed) << "the box holds the text as pasted";
    click(calculate);
    // An empty message marks a case that must succeed.
    if (*c.message == '\0') {
        EXPECT_TRUE(takeMessages().isEmpty());
        EXPECT_EQ(miles->text(), QStringLiteral("420"));
        EXPECT_EQ(km->text(), QStringLiteral("675.92448"));
    } else {
        EXPECT_EQ(takeMessages(), QStringList{QString::fromLatin1(c.message)});
        // Nothing was calculated before in this window, so a failure leaves miles empty.
        EXPECT_TRUE(miles->text().isEmpty());
    }
}

// A single U+00A0, used below to wrap or split the figure.
const QString kNoBreakSpace(QChar(0x00A0));

INSTANTIATE_TEST_SUITE_P(
    Texts, DistancePaste,
    testing::Values(
        PasteCase{"LineFeedAfter", QStringLiteral("60\n"), ""},
        PasteCase{"CarriageReturnLineFeedAfter", QStringLiteral("60\r\n"), ""},
        PasteCase{"LineFeedBefore", QStringLiteral("\n60"), ""},
        PasteCase{"NoBreakSpacesAround", kNoBreakSpace + QStringLiteral("60") + kNoBreakSpace, ""},
        PasteCase{"LineBreakInside", QStringLiteral("6\n0"), "The speed is not a number."},
        PasteCase{"NoBreakSpaceInside", QStringLiteral("6") + kNoBreakSpace + QStringLiteral("0"),
                  "The speed is not a number."}),
    CaseName{});

TEST_F(DistanceWindow, UnderflowWritesZero) {
    // 1e-200 × 1e-200 = 1e-400, below the smallest positive double, so the product is zero and no
    // message is shown.
    calculateWith("1e-200", "1e-200");
    EXPECT_EQ(miles->text(), QStringLiteral("0"));
    EXPECT_EQ(km->text(), QStringLiteral("0"));
}

TEST_F(DistanceWindow, KmTypedByTheUserIsReplacedByTheNextResult) {
    // Km is an ordinary editable box; 1 × 1 gives 1.609344, which overwrites whatever was typed
    // there.
    type(km, "typed");
    calculateWith("1", "1");
    EXPECT_EQ(km->text(), QStringLiteral("1.609344"));
}

TEST_F(DistanceWindow, MilesBoxIsReadOnlyButTakesFocus) {
    calculateWith("60", "7");
    miles->setFocus();
    // Keys sent to a read-only box change nothing, so 420 stays.
    QTest::keyClicks(miles, "99");
    EXPECT_EQ(miles->text(), QStringLiteral("420"));
    EXPECT_TRUE(miles->isReadOnly());
    EXPECT_NE(miles->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(DistanceWindow, EnterDoesNotCalculate) {
    type(speed, "60");
    type(time, "7");
    // Return in the time box must not press Command1, so no result appears.
    QTest::keyClick(time, Qt::Key_Return);
    EXPECT_TRUE(miles->text().isEmpty());
}

TEST_F(DistanceWindow, FocusStartsInSpeedAndCyclesInTabOrder) {
    // The read-only miles box sits in the cycle between time and Command1, and km comes last.
    expectFocusCycle(window, {"txtSpeed", "txtTime", "txtDistance", "Command1", "txtKm"});
}

TEST_F(DistanceWindow, BoxesAreNamedByTheirLabelsForScreenReaders) {
    const std::array<std::pair<QLineEdit*, const char*>, 4> names = {
        {{speed, "Speed:"}, {time, "Time:"}, {miles, "Miles"}, {km, "Km"}}};
    // Each box's accessible name is its label's text, colon included where the label has one.
    for (const auto& [box, name] : names) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromLatin1(name));
    }
    // Once a result is written, the accessible value of the miles box is its text.
    calculateWith("60", "7");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(miles)->text(QAccessible::Value),
              QStringLiteral("420"));
}

TEST_F(DistanceWindow, HasMinMaxButtonsAndTheStoredClientSize) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Form2"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // 310 × 230 is the stored client size.
    EXPECT_EQ(window->size(), QSize(310, 230));
}

TEST_F(DistanceWindow, ClosedAndShownAgainKeepsItsTexts) {
    calculateWith("60", "7");
    // The old window and box pointers are checked after reopening, so the button must show this
    // same Form2 again, not build another.
    window->close();
    click(child<QPushButton>(&mainWindow(), "cmdDistance"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(miles->text(), QStringLiteral("420"));
    EXPECT_EQ(speed->text(), QStringLiteral("60"));
}

TEST_F(DistanceWindow, UsesTheLocaleDecimalCommaAtTheMomentOfTheClick) {
    // The default locale changes only after the window exists, so the window must look it up at
    // the click.
    const ScopedSetting<QLocale> german([] { return QLocale(); }, QLocale::setDefault,
                                        QLocale(QLocale::German, QLocale::Germany));
    calculateWith("60", "0,5");
    // 60 × 0,5 = 30 miles; 30 × 1.609344 = 48,28032 km, written with the German comma.
    EXPECT_EQ(miles->text(), QStringLiteral("30"));
    EXPECT_EQ(km->text(), QStringLiteral("48,28032"));
}

struct GermanCase {
    const char* name;
    const char* speed;
    const char* time;
    const char* miles;  // empty, as the new window's boxes are, when the calculation fails
    const char* km;
    const char* message;  // empty when the calculation succeeds
};

void PrintTo(const GermanCase& c, std::ostream* os) { *os << c.name; }

class DistanceUnderGermanLocale : public DistanceWindow,
                                  public testing::WithParamInterface<GermanCase> {};

// German writes decimals with a comma and groups thousands with a point, so a point typed there
// is never taken for decimals: "1.500" would otherwise read a thousand times too small.
TEST_P(DistanceUnderGermanLocale, ReadsCommaDecimalsAndRefusesThePointWithAHint) {
    const GermanCase& c = GetParam();
    const ScopedSetting<QLocale> german([] { return QLocale(); }, QLocale::setDefault,
                                        QLocale(QLocale::German, QLocale::Germany));
    calculateWith(QString::fromLatin1(c.speed), QString::fromLatin1(c.time));
    const QStringList messages = takeMessages();
    // Any unexpected messages are joined into the failure text so they show in the log.
    if (*c.message == '\0') {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    } else {
        EXPECT_EQ(messages, QStringList{QString::fromLatin1(c.message)});
    }
    // Failing cases expect empty boxes, since this window has calculated nothing before.
    EXPECT_EQ(miles->text(), QString::fromLatin1(c.miles));
    EXPECT_EQ(km->text(), QString::fromLatin1(c.km));
}

// Unlike the point-locale hint, this one names the comma and gives its example with one.
constexpr const char* kUseTheComma =
    "The speed is not a number: write it with a decimal comma and no thousands separators, as in "
    "1500,5.";

// 1,5 × 2 = 3 and 3 × 1.609344 = 4,828032. A point is refused with the hint whether it would mark
// decimals or thousands, and before the range test, as 1.5e400 shows. The size limit itself is
// written with a comma, 1,8E+308.
INSTANTIATE_TEST_SUITE_P(
    Texts, DistanceUnderGermanLocale,
    testing::Values(GermanCase{"CommaDecimalsRead", "1,5", "2", "3", "4,828032", ""},
                    GermanCase{"PointDecimalsRefused", "1.5", "2", "", "", kUseTheComma},
                    GermanCase{"PointThousandsRefused", "1.500", "1", "", "", kUseTheComma},
                    GermanCase{"PointMantissaTooLargeRefused", "1.5e400", "2", "", "",
                               kUseTheComma},
                    GermanCase{"SpeedTooLarge", "1e400", "2", "", "",
                               "The speed is too large: a figure can be at most about 1,8E+308."},
                    GermanCase{"NegativeTimeTooLarge", "60", "-1e400", "", "",
                               "The time is too large: a figure can be at most about 1,8E+308."}),
    CaseName{});

}  // namespace
