// A fixture for tests that drive real windows offscreen, through the same bindings that the
// program uses. Each test gets a fresh main window; a message box that appears is recorded and
// closed, and a test that leaves one unchecked fails.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "app/form1.h"

// Readable failure output for Qt's strings.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Sets an application-wide value for one test and restores it even when an assertion fails.
template <class T>
class ScopedSetting {
public:
    using Getter = T (*)();
    using Setter = void (*)(const T&);

    ScopedSetting(Getter get, Setter set, const T& value) : m_set(set), m_saved(get()) {
        m_set(value);
    }
    ~ScopedSetting() { m_set(m_saved); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;
    ScopedSetting(ScopedSetting&&) = delete;
    ScopedSetting& operator=(ScopedSetting&&) = delete;

private:
    Setter m_set;
    T m_saved;
};

// Destroys a window from inside the modal loop of a dialog over it: as soon as a dialog of the
// class is the active modal widget, the dialog is recorded and the window destroyed.
template <class Dialog, class Window>
class DestroyUnderModal {
public:
    explicit DestroyUnderModal(std::unique_ptr<Window>& window) {
        // A modal dialog runs its own event loop, in which this timer keeps firing.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, &window] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                dialog != nullptr) {
                m_dialog = dialog;
                window.reset();
            }
        });
        m_timer.start();
    }

    // The dialog seen, while it lives.
    [[nodiscard]] Dialog* dialog() const { return m_dialog.data(); }

private:
    QTimer m_timer;
    QPointer<Dialog> m_dialog;
};

class GuiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Form1& mainWindow() { return *m_mainWindow; }

    // Clicks a button of the main window and returns the one visible window of that object name
    // (a window's class name), or null when there is none or more than one.
    QWidget* openFromMainWindow(const char* button, const char* windowName);
    // The one visible window of that object name, or null when there is none or more than one.
    static QWidget* visibleWindow(const char* windowName);

    // The texts of the message boxes shown since the last call.
    QStringList takeMessages();

    // Clicks a button as the user would, with the mouse.
    static void click(QAbstractButton* button);
    // Replaces a box's text by typing, as the user would.
    static void type(QLineEdit* box, const QString& text);
    // Replaces a box's text as a user does with a copied text: select all, then paste from the
    // clipboard.
    static void paste(QLineEdit* box, const QString& text);

    // Every visible window of a class, in no particular order.
    template <class Window>
    static QList<Window*> visibleWindows() {
        QList<Window*> found;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(w); window != nullptr && w->isVisible()) {
                found.append(window);
            }
        }
        return found;
    }

    template <class Widget = QWidget>
    static Widget* child(QWidget* window, const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The widget that has the keyboard focus within the window, after Tab is pressed n times.
    static QWidget* focusAfterTabs(QWidget* window, int tabs);
    // The focus starts on the first control named, and Tab moves it through the others in turn
    // and back to the first.
    static void expectFocusCycle(QWidget* window, const QStringList& cycle);

private:
    void closeModalBoxes();

    std::unique_ptr<Form1> m_mainWindow;
    QTimer m_watcher;
    QStringList m_messages;
};
