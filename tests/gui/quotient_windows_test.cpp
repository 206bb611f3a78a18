// The time, speed and acceleration windows share one shape: two inputs, "Calculate", and a
// read-only result box filled with a quotient. One table describes each, and every test here
// runs for all three.
#include <QAccessible>
#include <QTest>

#include <array>

#include "guitest.h"
#include "tests/casename.h"

namespace {

// One row per quotient window: the main-window button that opens it, the widget names of its two
// inputs and result, and the words its failure messages use for each input. The same tests can
// then find every window's controls by name.
struct QuotientWindow {
    const char* name;
    const char* openButton;  // on the main window
    const char* className;
    const char* dividendBox;
    const char* divisorBox;
    const char* resultBox;
    std::array<const char*, 3> accessibleNames;  // dividend, divisor, result
    // Names in the order focus visits them, starting with the widget that has focus when the
    // window opens. Four Tabs must wrap back to the first name.
    std::array<const char*, 4> focusCycle;       // from the window's first focus
    const char* dividendWord;                    // as the failure messages name them
    const char* divisorWord;
    // Compared with QWidget::size, which excludes the window frame, so this is the client area.
    QSize clientSize;
};

// Lets gtest print the case by its name in test names and failure output.
void PrintTo(const QuotientWindow& w, std::ostream* os) { *os << w.name; }

// Every test starts with its row's window already open and its four controls looked up. A missing
// child fails through child's EXPECT and leaves that pointer null.
class CalculatorWindow : public GuiTest, public testing::WithParamInterface<QuotientWindow> {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        open();
        // A fatal failure in SetUp skips the test body, so no test runs against a missing or
        // duplicated window.
        ASSERT_NE(window, nullptr);
        dividend = child<QLineEdit>(window, GetParam().dividendBox);
        divisor = child<QLineEdit>(window, GetParam().divisorBox);
        result = child<QLineEdit>(window, GetParam().resultBox);
        calculate = child<QPushButton>(window, "Command1");
    }

    // Reassigns window, so a test can call this again to check whether a second click reuses the
    // same instance.
    void open() { window = openFromMainWindow(GetParam().openButton, GetParam().className); }

    // Overwrites both inputs and clicks Calculate without clearing the result, so a failing pair
    // leaves whatever the previous call wrote.
    void calculateWith(const QString& first, const QString& second) {
        type(dividend, first);
        type(divisor, second);
        click(calculate);
    }

    QWidget* window = nullptr;
    QLineEdit* dividend = nullptr;
    QLineEdit* divisor = nullptr;
    QLineEdit* result = nullptr;
    QPushButton* calculate = nullptr;
};

TEST_P(CalculatorWindow, OpensOnceBesideTheMainWindowAndComesBackAfterClose) {
    QWidget* first = window;
    // The title is expected to equal the object name stored as className.
    EXPECT_EQ(first->windowTitle(), QString::fromLatin1(GetParam().className));
    EXPECT_EQ(first->size(), GetParam().clientSize);
    open();
    EXPECT_EQ(window, first) << "a second click must not open a second window";
    // Closing hides the window; the next click must show that same object again rather than build
    // a new one.
    first->close();
    open();
    EXPECT_EQ(window, first) << "a closed window comes back as the same instance";
    EXPECT_TRUE(mainWindow().isVisible());
}

TEST_P(CalculatorWindow, FocusStartsAndCyclesInTabOrder) {
    QStringList cycle;
    for (const char* name : GetParam().focusCycle) {
        cycle.append(QString::fromLatin1(name));
    }
    expectFocusCycle(window, cycle);
}

TEST_P(CalculatorWindow, BoxesAreNamedForScreenReadersAndTheResultIsReadOnly) {
    const std::array<QLineEdit*, 3> boxes = {dividend, divisor, result};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The accessible Name is what a screen reader announces for the box. The expected strings
        // are taken from accessibleNames in dividend, divisor, result order.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(boxes.at(i))->text(QAccessible::Name),
                  QString::fromLatin1(GetParam().accessibleNames.at(i)));
    }
    EXPECT_TRUE(result->isReadOnly());
    EXPECT_FALSE(dividend->isReadOnly());
    EXPECT_FALSE(divisor->isReadOnly());
}

struct Division {
    const char* name;
    const char* dividend;
    const char* divisor;
    const char* result;   // empty: the calculation fails and the earlier result stays
    const char* message;  // with %1 for the dividend's word and %2 for the divisor's
};

// The same figures and failures hold for every quotient window.
const auto kDivisions = std::to_array<Division>({
    {"HundredFiftyOverSixty", "150", "60", "2.5", ""},
    {"TenOverFour", "10", "4", "2.5", ""},
    {"OneThird", "1", "3", "0.333333333333333", ""},
    {"Negatives", "-100", "8", "-12.5", ""},
    {"ZeroOverNegativeIsPlainZero", "0", "-50", "0", ""},
    {"UnderflowIsZero", "1e-300", "1e300", "0", ""},
    {"SubnormalOverOne", "1e-310", "1", "1E-310", ""},
    {"BothEmpty", "", "", "", "The %1 is not a number."},
    {"DivisorEmpty", "5", "", "", "The %2 is not a number."},
    {"WordsInBoth", "far", "soon", "", "The %1 is not a number."},
    {"CommaThousandsDividend", "1,000", "4", "",
     "The %1 is not a number: write it with a decimal point and no thousands separators, as in "
     "1500.5."},
    {"ZeroOverZero", "0", "0", "", "Invalid operation: zero divided by zero has no result."},
    {"NonZeroOverZero", "100", "0", "", "Division by zero: the %2 is 0."},
    {"NonZeroOverNegativeZero", "100", "-0", "", "Division by zero: the %2 is 0."},
    {"Overflow", "1e300", "1e-300", "", "Overflow: the result is too large for a number."},
});

// Each row starts from a known result, 7 / 2 = 3.5. A failing row must leave 3.5 in place, which
// tells it apart from an empty or changed result.
TEST_P(CalculatorWindow, WritesTheQuotientOrKeepsTheEarlierResult) {
    for (const Division& d : kDivisions) {
        SCOPED_TRACE(d.name);
        calculateWith("7", "2");
        ASSERT_EQ(result->text(), QStringLiteral("3.5"));

        calculateWith(QString::fromLatin1(d.dividend), QString::fromLatin1(d.divisor));
        const QStringList messages = takeMessages();
        // An empty message marks a success row, and the result text must then match exactly. For
        // example, 1 / 3 shows 0.333333333333333.
        if (*d.message == '\0') {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
            EXPECT_EQ(result->text(), QString::fromLatin1(d.result));
        } else {
            // The placeholders are filled with the window's own words. For the Time window, "The
            // %2 is not a number." becomes "The speed is not a number."
            const QString expected =
                QString::fromLatin1(d.message)
                    .replace(QStringLiteral("%1"), QString::fromLatin1(GetParam().dividendWord))
                    .replace(QStringLiteral("%2"), QString::fromLatin1(GetParam().divisorWord));
            // Exactly one box must have appeared; a second message or none fails here.
            EXPECT_EQ(messages, QStringList{expected});
            EXPECT_EQ(result->text(), QStringLiteral("3.5"));
        }
        // The input must still hold what was typed, even when the calculation fails.
        EXPECT_EQ(dividend->text(), QString::fromLatin1(d.dividend)) << "inputs keep their text";
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_P(CalculatorWindow, NewWindowWithEmptyBoxesLeavesTheResultEmpty) {
    click(calculate);
    // Both inputs of a new window are empty, yet only the dividend is named in the single expected
    // message.
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("The %1 is not a number.")
                                              .arg(QString::fromLatin1(GetParam().dividendWord))});
    EXPECT_TRUE(result->text().isEmpty());
}

TEST_P(CalculatorWindow, EnterDoesNotCalculate) {
    type(dividend, "10");
    type(divisor, "4");
    // Return in the divisor box must not trigger Calculate, so the result stays as empty as it was
    // on opening.
    QTest::keyClick(divisor, Qt::Key_Return);
    EXPECT_TRUE(result->text().isEmpty());
}

// Time divides distance by speed, Speed divides distance by time, and Acceleration divides speed
// by time. The names in each row must match the widget names in the windows.
INSTANTIATE_TEST_SUITE_P(
    Windows, CalculatorWindow,
    testing::Values(QuotientWindow{"Time",
                                   "cmdTime",
                                   "Form3",
                                   "txtDist",
                                   "txtSpeed",
                                   "txtTime",
                                   {"Distance:", "Speed:", "Hours"},
                                   {"txtDist", "txtSpeed", "Command1", "txtTime"},
                                   "distance",
                                   "speed",
                                   QSize(312, 182)},
                    QuotientWindow{"Speed",
                                   "cmdSpeed",
                                   "Form4",
                                   "txtDist",
                                   "txtTime",
                                   "txtMph",
                                   {"Distance:", "Time:", "Mph"},
                                   {"txtMph", "Command1", "txtTime", "txtDist"},
                                   "distance",
                                   "time",
                                   QSize(312, 182)},
                    QuotientWindow{"Acceleration",
                                   "Command1",
                                   "Form5",
                                   "txtSpeed3",
                                   "Text1",
                                   "txtAc",
                                   {"Speed:", "Time:", "Acceleration"},
                                   {"txtSpeed3", "Text1", "txtAc", "Command1"},
                                   "speed",
                                   "time",
                                   QSize(312, 183)}),
    CaseName{});

}  // namespace
