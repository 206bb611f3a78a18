// The forms run time: what the windows' code calls of the GUI toolkit, and nothing more.
//
// A window class holds its controls (built from its .ui description by load()), binds each
// handler with bindClick(), and in its handlers reads boxes with text(), calls the core, and
// writes boxes with setText(). A failure the core reports is raised with check(); whatever a
// handler leaves untrapped is caught where the handler was bound and shown to the user, so it
// never reaches the event loop.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QObject>
#include <QShortcut>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/core/numbertext.h"
#include "runtime/core/outcome.h"

namespace forms {

// An error raised by a handler, with the sentence that tells the user its cause.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises the outcome's failure as an Error, or hands back its value.
template <class T>
T check(corvane::Outcome<T> outcome) {
    if (!outcome.ok()) {
        throw Error(corvane::describe(outcome.failure()));
    }
    return std::move(outcome).value();
}

// Applies the window settings that the description keeps as dynamic properties on the window
// (MinButton, MaxButton, ShowInTaskbar, FixedBorder; StartUpPosition, where the client area
// opens, or else the window system places the window) and on its buttons (Cancel: Escape presses
// it), sizes a main window so that its client area below the menu bar has the stored
// size, and puts the focus on the first tab stop. Its controls then behave as the platform's
// did, whatever order the description holds them in: labels and lines lie beneath the other
// controls, Return and Enter press a focused command button, a text box takes a text of any
// length, and a menu entry captioned "-" is a separator.
void applyDescription(QWidget* window);

// Builds a window from its description.
template <class Ui, class Window>
void load(Ui& ui, Window* window) {
    ui.setupUi(window);
    applyDescription(window);
}

// Runs a handler; an error it leaves untrapped is shown in a message box over the window.
void run(QWidget* window, const std::function<void()>& handler);

// Binds a signal of the sender to a handler of the window, run through run().
template <class Sender, class Signal, class Window>
void bindHandler(Sender* sender, Signal signal, Window* window, void (Window::*handler)()) {
    QObject::connect(sender, signal, window, [window, handler] {
        run(window, [window, handler] { (window->*handler)(); });
    });
}

// Binds a button's click to a handler of the window that holds it.
template <class Window>
void bindClick(QAbstractButton* button, Window* window, void (Window::*handler)()) {
    bindHandler(button, &QAbstractButton::clicked, window, handler);
}

// Binds a key pressed anywhere in the window to a handler of the window.
template <class Window>
void bindKey(const QKeySequence& key, Window* window, void (Window::*handler)()) {
    bindHandler(new QShortcut(key, window), &QShortcut::activated, window, handler);
}

// What every default instance gets when it is created: closing it does not end the run.
void prepareDefaultInstance(QWidget* window);

// The single default instance of a window class: empty until its first use creates it, never
// cleared afterwards. The window has no owner window, so it stands beside the others rather than
// over one of them; the DefaultInstance holds it, and it closes when its holder goes. The main
// window holds the calculators' default instances, so they close with it at the end of the run.
template <class Window>
class DefaultInstance {
public:
    Window& get() {
        if (!m_instance) {
            m_instance = std::make_unique<Window>();
            prepareDefaultInstance(m_instance.get());
        }
        return *m_instance;
    }

private:
    std::unique_ptr<Window> m_instance;
};

// Shows a window modeless and without an owner; a window already open comes to the front with
// the focus. A minimised window comes back as it was before: normal, or maximised.
void show(QWidget& window);

// A text box's whole text, and its replacement, shown from its start.
std::string text(const QLineEdit* box);
void setText(QLineEdit* box, std::string_view text);

// Number texts as the user's locale writes them at this moment.
corvane::NumberFormat numberFormat();

// A calculation on two number texts, such as the core's CalcTime.
using TwoTextCalculation = corvane::Outcome<std::string> (*)(std::string_view, std::string_view,
                                                             corvane::NumberFormat);

// Reads both input boxes before anything is converted, runs the calculation on their texts and
// writes its result into the result box; a failure is raised and leaves the result box as it was.
void calculateInto(QLineEdit* result, TwoTextCalculation calculation, const QLineEdit* first,
                   const QLineEdit* second);

// Runs a new dialog modal, then deletes it. Its owner window, if it goes while the dialog is
// open, takes the dialog with it; the call then returns without touching either again.
void showModal(QDialog* dialog);

// A message with one OK button, under the application's title.
void msgBox(const QString& prompt, QWidget* parent = nullptr);

}  // namespace forms
