// Long texts pasted into an input box of a calculator window, then "Calculate": the box takes the
// text whole, as the platform's text box did, so the figure is read from all of it. A million
// digits are far beyond the largest double, so that figure is too large; forty thousand zeros
// before a figure leave the figure as it is.
#include <map>

#include "guitest.h"
#include "tests/casename.h"

namespace {

struct PasteCase {
    const char* name;
    const char* openButton;  // on the main window
    const char* window;      // the window's object name
    const char* pastedBox;   // where the text goes
    const char* otherBox;    // the window's other input, which holds a good figure
    const char* message;
    const char* resultBox;
    const char* figure;  // the result when the pasted box reads 1.5 and the other box 3
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class LongPaste : public GuiTest, public testing::WithParamInterface<PasteCase> {
protected:
    static std::map<QString, QString> boxTexts(const QWidget* window) {
        std::map<QString, QString> texts;
        for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
            texts[box->objectName()] = box->text();
        }
        return texts;
    }
};

TEST_P(LongPaste, TellsWhichFigureIsTooLargeAndChangesNothingElse) {
    const PasteCase& c = GetParam();
    QWidget* window = openFromMainWindow(c.openButton, c.window);
    ASSERT_NE(window, nullptr);
    // A first calculation fills the results, so that a change to them would show.
    auto* calculate = child<QPushButton>(window, "Command1");
    auto* box = child<QLineEdit>(window, c.pastedBox);
    type(box, QStringLiteral("60"));
    type(child<QLineEdit>(window, c.otherBox), QStringLiteral("7"));
    click(calculate);
    ASSERT_TRUE(takeMessages().isEmpty());
    const std::map<QString, QString> before = boxTexts(window);

    const QString million(1'000'000, QLatin1Char('7'));
    paste(box, million);
    ASSERT_EQ(box->text(), million);
    click(calculate);

    EXPECT_EQ(takeMessages(), QStringList{QString::fromLatin1(c.message)});
    std::map<QString, QString> after = boxTexts(window);
    EXPECT_EQ(after[box->objectName()], million);
    after[box->objectName()] = before.at(box->objectName());
    EXPECT_EQ(after, before) << "only the pasted box may change";
    EXPECT_TRUE(window->isVisible());
}

// Cut at Qt's usual limit of 32,767 characters, the text would hold zeros only and read as 0.
TEST_P(LongPaste, ReadsTheFigureAfterFortyThousandZeros) {
    const PasteCase& c = GetParam();
    QWidget* window = openFromMainWindow(c.openButton, c.window);
    ASSERT_NE(window, nullptr);
    type(child<QLineEdit>(window, c.otherBox), QStringLiteral("3"));
    auto* box = child<QLineEdit>(window, c.pastedBox);
    const QString figure = QString(40'000, QLatin1Char('0')) + QStringLiteral("1.5");
    paste(box, figure);
    ASSERT_EQ(box->text(), figure);

    click(child<QPushButton>(window, "Command1"));
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(child<QLineEdit>(window, c.resultBox)->text(), QString::fromLatin1(c.figure));
}

// Each window's inputs in turn, the other one holding a good figure.
INSTANTIATE_TEST_SUITE_P(
    EveryInputBox, LongPaste,
    testing::Values(PasteCase{"DistanceSpeed", "cmdDistance", "Form2", "txtSpeed", "txtTime",
                              "The speed is too large: a figure can be at most about 1.8E+308.",
                              "txtDistance", "4.5"},
                    PasteCase{"DistanceTime", "cmdDistance", "Form2", "txtTime", "txtSpeed",
                              "The time is too large: a figure can be at most about 1.8E+308.",
                              "txtDistance", "4.5"},
                    PasteCase{"TimeDistance", "cmdTime", "Form3", "txtDist", "txtSpeed",
                              "The distance is too large: a figure can be at most about 1.8E+308.",
                              "txtTime", "0.5"},
                    PasteCase{"TimeSpeed", "cmdTime", "Form3", "txtSpeed", "txtDist",
                              "The speed is too large: a figure can be at most about 1.8E+308.",
                              "txtTime", "2"},
                    PasteCase{"SpeedDistance", "cmdSpeed", "Form4", "txtDist", "txtTime",
                              "The distance is too large: a figure can be at most about 1.8E+308.",
                              "txtMph", "0.5"},
                    PasteCase{"SpeedTime", "cmdSpeed", "Form4", "txtTime", "txtDist",
                              "The time is too large: a figure can be at most about 1.8E+308.",
                              "txtMph", "2"},
                    PasteCase{"AccelerationSpeed", "Command1", "Form5", "txtSpeed3", "Text1",
                              "The speed is too large: a figure can be at most about 1.8E+308.",
                              "txtAc", "0.5"},
                    PasteCase{"AccelerationTime", "Command1", "Form5", "Text1", "txtSpeed3",
                              "The time is too large: a figure can be at most about 1.8E+308.",
                              "txtAc", "2"}),
    CaseName{});

}  // namespace
