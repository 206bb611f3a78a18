// The calculator windows' controls answer the mouse and the keys as the platform's did, whatever
// order their descriptions hold them in.
#include <QTest>
#include <QWindow>

#include "guitest.h"
#include "tests/casename.h"

namespace {

struct InputBox {
    const char* name;
    const char* openButton;  // on the main window
    const char* window;      // the window's object name
    const char* box;
    const char* otherBox;  // the window's other input
};

void PrintTo(const InputBox& c, std::ostream* os) { *os << c.name; }

class InputBoxClick : public GuiTest, public testing::WithParamInterface<InputBox> {};

// A label's box may reach under the left end of its text box; the click there still belongs to
// the text box, so the digits typed next go where the user clicked.
TEST_P(InputBoxClick, AtItsLeftEndPutsTheFocusInTheBox) {
    const InputBox& c = GetParam();
    QWidget* window = openFromMainWindow(c.openButton, c.window);
    ASSERT_NE(window, nullptr);
    auto* box = child<QLineEdit>(window, c.box);
    auto* other = child<QLineEdit>(window, c.otherBox);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    other->setFocus();

    // Through the window, as the window system delivers it, so that what lies on top takes it.
    const QPoint at = box->mapTo(window, QPoint(3, box->height() / 2));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(QApplication::focusWidget(), box);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    EXPECT_EQ(box->text(), QStringLiteral("42"));
    EXPECT_TRUE(other->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryInputBox, InputBoxClick,
    testing::Values(InputBox{"DistanceSpeed", "cmdDistance", "Form2", "txtSpeed", "txtTime"},
                    InputBox{"DistanceTime", "cmdDistance", "Form2", "txtTime", "txtSpeed"},
                    InputBox{"TimeDistance", "cmdTime", "Form3", "txtDist", "txtSpeed"},
                    InputBox{"TimeSpeed", "cmdTime", "Form3", "txtSpeed", "txtDist"},
                    InputBox{"SpeedDistance", "cmdSpeed", "Form4", "txtDist", "txtTime"},
                    InputBox{"SpeedTime", "cmdSpeed", "Form4", "txtTime", "txtDist"},
                    InputBox{"AccelerationSpeed", "Command1", "Form5", "txtSpeed3", "Text1"},
                    InputBox{"AccelerationTime", "Command1", "Form5", "Text1", "txtSpeed3"}),
    CaseName{});

struct Calculator {
    const char* name;
    const char* openButton;
    const char* window;
    const char* firstBox;
    const char* secondBox;
    const char* resultBox;
    const char* result;  // of 6 and 3
};

void PrintTo(const Calculator& c, std::ostream* os) { *os << c.name; }

class CalculateKeys : public GuiTest, public testing::WithParamInterface<Calculator> {};

TEST_P(CalculateKeys, ReturnAndEnterOnAFocusedCalculatePressIt) {
    const Calculator& c = GetParam();
    QWidget* window = openFromMainWindow(c.openButton, c.window);
    ASSERT_NE(window, nullptr);
    auto* result = child<QLineEdit>(window, c.resultBox);
    auto* calculate = child<QPushButton>(window, "Command1");
    type(child<QLineEdit>(window, c.firstBox), QStringLiteral("6"));
    type(child<QLineEdit>(window, c.secondBox), QStringLiteral("3"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    calculate->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), calculate);

    QTest::keyClick(calculate, Qt::Key_Return);
    EXPECT_EQ(result->text(), QString::fromLatin1(c.result)) << "Return";

    result->clear();
    QTest::keyClick(calculate, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(result->text(), QString::fromLatin1(c.result)) << "keypad Enter";
    EXPECT_TRUE(takeMessages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryCalculator, CalculateKeys,
    testing::Values(
        Calculator{"Distance", "cmdDistance", "Form2", "txtSpeed", "txtTime", "txtDistance", "18"},
        Calculator{"Time", "cmdTime", "Form3", "txtDist", "txtSpeed", "txtTime", "2"},
        Calculator{"Speed", "cmdSpeed", "Form4", "txtDist", "txtTime", "txtMph", "2"},
        Calculator{"Acceleration", "Command1", "Form5", "txtSpeed3", "Text1", "txtAc", "2"}),
    CaseName{});

}  // namespace
