/*
 * Checks the main window against the layout and behaviour it is stored with: caption, frame
 * buttons, the column of four buttons and their tab order, the keys that press them, the menus,
 * and how the calculator windows it opens come and go. Most tests use the GuiTest fixture's main
 * window and find widgets and windows by object name through its helpers. Tables of names,
 * captions and tab counts drive the parameterised cases, and kOpeningButtons is shared by two
 * suites. The two lifetime tests build their own Form1 so that they can destroy it and watch,
 * through QPointer, what goes with it.
 */
#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <array>
#include <memory>
#include <utility>

#include "about/frmabout.h"
#include "app/form1.h"
#include "calculators/form2.h"
#include "guitest.h"
#include "tests/casename.h"

namespace {

using MainWindow = GuiTest;

TEST_F(MainWindow, StartsAloneWithItsCaptionAndNoMinMaxButtons) {
    // The caption is compared exactly, trailing space included.
    EXPECT_EQ(mainWindow().windowTitle(), QStringLiteral("Quillet Calcualator "));
    EXPECT_TRUE(visibleWindows<Form2>().isEmpty());
    const Qt::WindowFlags flags = mainWindow().windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(mainWindow().windowIcon().isNull());
}

TEST_F(MainWindow, ButtonsStandInOneColumnAtTheStoredGeometry) {
    const std::array<std::pair<const char*, const char*>, 4> buttons = {{
        {"cmdDistance", "Distance"},
        {"cmdTime", "Time"},
        {"cmdSpeed", "Speed"},
        {"Command1", "Acceleration"},
    }};
    // Each button sits 48 pixels below the one before: tops at 32, 80, 128 and 176, all at x 8 and
    // 81 by 33 in size.
    int top = 32;
    for (const auto& [name, caption] : buttons) {
        auto* button = child<QPushButton>(&mainWindow(), name);
        EXPECT_EQ(button->text(), QString::fromLatin1(caption));
        EXPECT_EQ(button->geometry(), QRect(8, top, 81, 33)) << name;
        EXPECT_FALSE(button->isDefault());
        top += 48;
    }
}

TEST_F(MainWindow, TabCyclesThroughTheButtonsFromDistance) {
    expectFocusCycle(&mainWindow(), {"cmdDistance", "cmdTime", "cmdSpeed", "Command1"});
}

struct OpeningButton {
    const char* name;
    const char* button;  // its object name
    // Counts Tab presses in the cycle that TabCyclesThroughTheButtonsFromDistance checks, so
    // Acceleration is 3.
    int tabs;            // from the first focus, on "Distance"
    const char* window;  // the object name of the window it opens
};

void PrintTo(const OpeningButton& c, std::ostream* os) { *os << c.name; }

const auto kOpeningButtons = testing::Values(OpeningButton{"Distance", "cmdDistance", 0, "Form2"},
                                             OpeningButton{"Time", "cmdTime", 1, "Form3"},
                                             OpeningButton{"Speed", "cmdSpeed", 2, "Form4"},
                                             OpeningButton{"Acceleration", "Command1", 3, "Form5"});

class MainWindowKeys : public GuiTest, public testing::WithParamInterface<OpeningButton> {};

TEST_P(MainWindowKeys, ReturnAndEnterPressTheFocusedButton) {
    const OpeningButton& c = GetParam();
    // The key goes to whichever button holds the focus after c.tabs presses of Tab.
    QWidget* button = focusAfterTabs(&mainWindow(), c.tabs);
    QTest::keyClick(button, Qt::Key_Return);
    QWidget* opened = visibleWindow(c.window);
    ASSERT_NE(opened, nullptr) << "Return";

    opened->close();
    // With no Tab pressed, the focus must be back on the same button once the calculator closes,
    // so that keypad Enter reaches that button too.
    ASSERT_EQ(focusAfterTabs(&mainWindow(), 0), button);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    // Keypad Enter must bring back the very window that Return opened, not a new one.
    EXPECT_EQ(visibleWindow(c.window), opened) << "keypad Enter";
}

INSTANTIATE_TEST_SUITE_P(EveryButton, MainWindowKeys, kOpeningButtons, CaseName{});

class MinimisedCalculator : public GuiTest, public testing::WithParamInterface<OpeningButton> {};

// A calculator minimised and then asked for again from the main window comes back in the state it
// was minimised from, in front and with the focus; a second window of its class never opens.
TEST_P(MinimisedCalculator, ComesBackInItsStateAndActiveWhenItsButtonIsPressedAgain) {
    const OpeningButton& c = GetParam();
    QWidget* calculator = openFromMainWindow(c.button, c.window);
    ASSERT_NE(calculator, nullptr);
    // One window object goes through both rounds: first minimised from normal, then from
    // maximised.
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        if (maximised) {
            calculator->showMaximized();
        }
        calculator->showMinimized();
        ASSERT_TRUE(calculator->isMinimized());
        // The main window is made active first, so the final wait for the calculator to become
        // active shows that the button brought it forward.
        mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));

        // Asking again must return the same pointer; any other window would be a second instance.
        EXPECT_EQ(openFromMainWindow(c.button, c.window), calculator);
        EXPECT_FALSE(calculator->isMinimized());
        EXPECT_EQ(calculator->isMaximized(), maximised);
        EXPECT_TRUE(QTest::qWaitForWindowActive(calculator));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryButton, MinimisedCalculator, kOpeningButtons, CaseName{});

TEST_F(MainWindow, DistanceOpensOneInstanceAndShowsItAgain) {
    auto* distance = child<QPushButton>(&mainWindow(), "cmdDistance");
    click(distance);
    const QList<Form2*> first = visibleWindows<Form2>();
    ASSERT_EQ(first.size(), 1);

    click(distance);
    EXPECT_EQ(visibleWindows<Form2>(), first) << "a second click must not open a second window";

    // Closing only hides the window; the next click must show the same Form2 object.
    first.front()->close();
    EXPECT_TRUE(visibleWindows<Form2>().isEmpty());
    click(distance);
    EXPECT_EQ(visibleWindows<Form2>(), first) << "a closed window comes back as the same instance";
    EXPECT_TRUE(mainWindow().isVisible());
}

TEST_F(MainWindow, ClosingACalculatorLeavesTheRunGoingAndTheMainWindowEndsIt) {
    click(child<QPushButton>(&mainWindow(), "cmdDistance"));
    // A QPointer reads as null once the window is deleted, so the checks below never touch a
    // dangling pointer.
    const QPointer<Form2> calculator = visibleWindows<Form2>().value(0);
    ASSERT_FALSE(calculator.isNull());
    // Only the main window ends the application when closed; a calculator closing leaves it
    // running.
    EXPECT_FALSE(calculator->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(mainWindow().testAttribute(Qt::WA_QuitOnClose));
}

TEST(MainWindowLifetime, CalculatorWindowsCloseWithTheMainWindow) {
    QPointer<Form2> calculator;
    {
        // A Form1 of its own, destroyed when this block ends, unlike the fixture's main window.
        Form1 mainWindow;
        mainWindow.show();
        QTest::mouseClick(mainWindow.findChild<QPushButton*>(QStringLiteral("cmdDistance")),
                          Qt::LeftButton);
        // The calculator is a separate window, so it is sought among the application's top-level
        // widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<Form2*>(w); form != nullptr) {
                calculator = form;
            }
        }
        ASSERT_FALSE(calculator.isNull());
    }
    // The calculator must have been deleted along with the main window that opened it.
    EXPECT_TRUE(calculator.isNull());
}

// The About window belongs to the main window as well as to the F1 that opened it: should the main
// window go while the About window is open, it takes the About window with it, and F1 returns
// without touching either again.
TEST(MainWindowLifetime, AboutWindowEndsWithTheMainWindowDestroyedUnderIt) {
    // Held by unique_ptr so that DestroyUnderModal can be handed the pointer and destroy the main
    // window while the About window is open.
    auto mainWindow = std::make_unique<Form1>();
    mainWindow->show();
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow.get()));
    const QPointer<Form1> watchedWindow = mainWindow.get();

    const DestroyUnderModal<frmAbout, Form1> destroyer(mainWindow);
    // A press alone: the release of a click would go to the window that is gone by then.
    QTest::keyPress(mainWindow.get(), Qt::Key_F1);

    // The main window is destroyed only from under the About window, so its being gone also shows
    // that the About window appeared.
    ASSERT_TRUE(watchedWindow.isNull()) << "the About window was never seen";
    // The About window must have gone with the main window.
    EXPECT_EQ(destroyer.dialog(), nullptr);
}

TEST_F(MainWindow, AllFourCalculatorsOpenSideBySideAndCloseOneByOne) {
    const std::array<std::pair<const char*, const char*>, 4> opened = {{
        {"cmdDistance", "Form2"},
        {"cmdTime", "Form3"},
        {"cmdSpeed", "Form4"},
        {"Command1", "Form5"},
    }};
    QList<QWidget*> calculators;
    for (const auto& [button, name] : opened) {
        QWidget* calculator = openFromMainWindow(button, name);
        ASSERT_NE(calculator, nullptr) << name;
        calculators.append(calculator);
    }
    // Five visible windows: the main window and the four calculators.
    EXPECT_EQ(visibleWindows<QWidget>().size(), 5) << "the main window and four calculators";

    // Closing one calculator must leave the other three and the main window visible.
    calculators.front()->close();
    for (QWidget* other : calculators.mid(1)) {
        EXPECT_TRUE(other->isVisible()) << other->windowTitle().toStdString();
    }
    EXPECT_TRUE(mainWindow().isVisible());
}

TEST_F(MainWindow, BothMenusFitTheMenuBar) {
    // Items that do not fit are hidden behind the bar's extension button.
    QMenuBar* bar = mainWindow().menuBar();
    // Qt shows this extension button only when some menus do not fit, so none may be visible.
    for (QWidget* extension :
         bar->findChildren<QWidget*>(QStringLiteral("qt_menubar_ext_button"))) {
        EXPECT_FALSE(extension->isVisible());
    }
    // Two menus on the bar: File and Conversions.
    EXPECT_EQ(bar->actions().size(), 2);
}

struct MenuEntry {
    const char* name;
    const char* caption;
    bool enabled;
};

TEST_F(MainWindow, MenuEntriesAreAsStoredAndRunNothing) {
    const auto entries = std::to_array<MenuEntry>({
        {"mnuOpen", "O&pen", false},
        {"mnuSave", "&Save", false},
        {"mnSaveas", "&Save as", false},
        {"Mnuprint", "P&rint Setup", false},
        {"Mnuprint2", "Pr&int", false},
        {"MnuExit", "&Exit", true},
        {"mnuDistance", "&Distance", true},
        {"MnuTime", "&Time", true},
        {"mnuSpeed", "&Speed", true},
    });
    for (const MenuEntry& entry : entries) {
        auto* action = mainWindow().findChild<QAction*>(QString::fromLatin1(entry.name));
        ASSERT_NE(action, nullptr) << entry.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(entry.caption)) << entry.name;
        EXPECT_EQ(action->isEnabled(), entry.enabled) << entry.name;
        // Every entry is triggered, Exit included; the checks after the loop require that the main
        // window is still visible and that no Form2 opened.
        action->trigger();
    }
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_TRUE(visibleWindows<Form2>().isEmpty());

    auto* file = child<QMenu>(&mainWindow(), "mnuFile");
    auto* conversions = child<QMenu>(&mainWindow(), "mnuConversions");
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    EXPECT_EQ(conversions->title(), QStringLiteral("&Conversions"));
    const QList<QAction*> fileActions = file->actions();
    // Seven actions in File, the separator named split at index 5.
    ASSERT_EQ(fileActions.size(), 7);
    EXPECT_TRUE(fileActions.at(5)->isSeparator());
    EXPECT_EQ(fileActions.at(5)->objectName(), QStringLiteral("split"));
    EXPECT_EQ(conversions->actions().size(), 3);
}

// Fusion draws a separator's text beside its line; the entry's "-" must not show there.
TEST_F(MainWindow, SplitIsAPlainSeparatorLineForScreenReadersToo) {
    auto* file = child<QMenu>(&mainWindow(), "mnuFile");
    QAction* split = file->actions().value(5);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->objectName(), QStringLiteral("split"));
    EXPECT_TRUE(split->isSeparator());
    EXPECT_TRUE(split->text().isEmpty());

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    ASSERT_NE(menu, nullptr);
    // The accessible children are expected to follow the menu's actions, so child 5 is the split
    // separator.
    ASSERT_NE(menu->child(5), nullptr);
    EXPECT_EQ(menu->child(5)->role(), QAccessible::Separator);
}

}  // namespace
