/*
 * Implements the GUI test fixture. SetUp starts a 5 ms timer, then opens a fresh main window and
 * waits until it is exposed. On each tick, the timer records the text of whatever message box is
 * the active modal widget and dismisses it. TearDown fails the test if any recorded text was never
 * taken. The helpers send real mouse and key events through QTest, so widgets react as they would
 * to a user.
 */
#include "guitest.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

#include "app/form1.h"

void GuiTest::SetUp() {
    // Modal boxes run their own event loop, in which this timer keeps firing.
    m_watcher.setInterval(5);
    QObject::connect(&m_watcher, &QTimer::timeout, &m_watcher, [this] { closeModalBoxes(); });
    // The timer starts before the window is built and shown, so a box raised during construction
    // or while waiting for exposure is also caught.
    m_watcher.start();

    m_mainWindow = std::make_unique<Form1>();
    m_mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_mainWindow.get()));
}

void GuiTest::TearDown() {
    // The window is destroyed while the watcher still runs, so a box shown as it closes is still
    // recorded and checked below.
    m_mainWindow.reset();
    m_watcher.stop();
    EXPECT_TRUE(m_messages.isEmpty())
        << "unexpected message: " << m_messages.join("; ").toStdString();
}

void GuiTest::closeModalBoxes() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr) {
        m_messages.append(box->text());
        // done ends the box's own event loop, so the code that showed it continues as if the user
        // had pressed OK.
        box->done(QMessageBox::Ok);
    }
}

QWidget* GuiTest::openFromMainWindow(const char* button, const char* windowName) {
    click(child<QPushButton>(m_mainWindow.get(), button));
    return visibleWindow(windowName);
}

QWidget* GuiTest::visibleWindow(const char* windowName) {
    QList<QWidget*> found;
    for (QWidget* w : visibleWindows<QWidget>()) {
        if (w->objectName() == QLatin1String(windowName)) {
            found.append(w);
        }
    }
    // Zero matches and duplicates both give null, so a test that asserts a non-null result also
    // proves the window opened exactly once.
    return found.size() == 1 ? found.front() : nullptr;
}

QStringList GuiTest::takeMessages() {
    QStringList messages;
    messages.swap(m_messages);
    return messages;
}

void GuiTest::click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void GuiTest::type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void GuiTest::paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

void GuiTest::expectFocusCycle(QWidget* window, const QStringList& cycle) {
    ASSERT_FALSE(cycle.isEmpty());
    EXPECT_EQ(focusAfterTabs(window, 0)->objectName(), cycle.front()) << "when the window opens";
    // Tab is pressed once per step, cycle.size() times in all; tabs % size wraps the last check
    // back to the first name. With four names, the fourth Tab must land on cycle[0] again.
    for (qsizetype tabs = 1; tabs <= cycle.size(); ++tabs) {
        EXPECT_EQ(focusAfterTabs(window, 1)->objectName(), cycle.at(tabs % cycle.size()))
            << "after " << tabs << " tabs";
    }
}

QWidget* GuiTest::focusAfterTabs(QWidget* window, int tabs) {
    // The window is activated first so that the focus widget read below belongs to this window.
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return QApplication::focusWidget();
}
