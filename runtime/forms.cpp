#include "runtime/forms.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <exception>
#include <limits>

namespace forms {
namespace {

bool storedFlag(const QWidget* window, const char* name, bool platformDefault) {
    const QVariant value = window->property(name);
    return value.isValid() ? value.toBool() : platformDefault;
}

// One OK button under the application's title; returns when the user closes it.
void showMessage(QMessageBox::Icon icon, const QString& prompt, QWidget* parent) {
    showModal(new QMessageBox(icon, QApplication::applicationDisplayName(), prompt, QMessageBox::Ok,
                              parent));
}

void showError(QWidget* window, const QString& message) {
    showMessage(QMessageBox::Warning, message, window);
}

QWidget* firstTabStop(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->window() == window) {
            return w;
        }
    }
    return nullptr;
}

// Labels and lines have no window of their own, so every other control is drawn over them. The
// descriptions draw a line as a bare frame; a label that takes the focus is a picture box, which
// has a window of its own.
bool drawnBeneath(const QWidget* widget) {
    const bool isLine = widget->metaObject() == &QFrame::staticMetaObject;
    return (isLine || qobject_cast<const QLabel*>(widget) != nullptr) &&
           widget->focusPolicy() == Qt::NoFocus;
}

// Return and keypad Enter press the command button that has the focus, as Space does. Qt's push
// button does so only when it may become a dialog's default button.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            // The type names the event's class, as Qt's own event handlers rely on.
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast)
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr) {
                    button->click();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void applyDescription(QWidget* window) {
    const bool minButton = storedFlag(window, "MinButton", true);
    const bool maxButton = storedFlag(window, "MaxButton", true);
    const bool inTaskbar = storedFlag(window, "ShowInTaskbar", true);
    const bool fixedBorder = storedFlag(window, "FixedBorder", false);

    Qt::WindowFlags flags = inTaskbar ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (minButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (maxButton) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    window->setWindowFlags(flags);
    // The description's own geometry keeps only the size of a window.
    if (const QVariant startUp = window->property("StartUpPosition"); startUp.isValid()) {
        window->setGeometry(QRect(startUp.toPoint(), window->size()));
    }

    // The stored size is the client area; a menu bar comes on top of it.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window); mainWindow != nullptr) {
        if (QMenuBar* bar = mainWindow->menuBar(); bar != nullptr) {
            const int width = window->width();
            window->resize(width, window->height() + bar->heightForWidth(width));
        }
    }
    if (fixedBorder) {
        window->setFixedSize(window->size());
    }

    // The Cancel button is pressed by Escape anywhere in its window. A shortcut comes before a
    // dialog's own Escape handling, which would close the dialog without a click.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (storedFlag(button, "Cancel", false)) {
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
            QObject::connect(escape, &QShortcut::activated, button, &QAbstractButton::click);
        }
    }

    // Lowered last to first, so that labels and lines keep their own order among themselves.
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    std::for_each(controls.crbegin(), controls.crend(), [](QWidget* control) {
        if (drawnBeneath(control)) {
            control->lower();
        }
    });

    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->installEventFilter(new EnterPressesButton(button));
    }

    // A text box takes any length; Qt's would cut a longer text silently, and so change a figure.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        box->setMaxLength(std::numeric_limits<int>::max());
    }

    // A menu entry captioned "-" is a separator line, with no caption left to draw beside it.
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->text() == QLatin1String("-")) {
            action->setText(QString());
            action->setSeparator(true);
        }
    }

    if (QWidget* first = firstTabStop(window); first != nullptr) {
        first->setFocus();
    }
}

void run(QWidget* window, const std::function<void()>& handler) {
    // Nothing may escape into the event loop: Qt does not support exceptions passing through it.
    try {
        handler();
    } catch (const Error& error) {
        showError(window, QString::fromStdString(error.what()));
    } catch (const std::exception& error) {
        showError(window, QStringLiteral("An unexpected error occurred: %1")
                              .arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        showError(window, QStringLiteral("An unexpected error occurred."));
    }
}

void prepareDefaultInstance(QWidget* window) {
    // The run ends with the main window alone, which holds the default instances and so closes
    // them as it goes.
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

void show(QWidget& window) {
    // show() leaves a minimised window minimised. Only the minimised flag goes, so that a window
    // minimised from maximised comes back maximised, as it would from the taskbar.
    if (window.isMinimized()) {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window.show();
    window.raise();
    window.activateWindow();
}

std::string text(const QLineEdit* box) { return box->text().toStdString(); }

void setText(QLineEdit* box, std::string_view text) {
    box->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // A written text shows its start: Qt leaves the cursor at the end, which scrolls a text
    // wider than its box so that only its tail is seen.
    box->setCursorPosition(0);
}

corvane::NumberFormat numberFormat() {
    const QString separator = QLocale().decimalPoint();
    // The core reads and writes a point or a comma; a locale with any other decimal separator
    // gets the point.
    return {separator == QStringLiteral(",") ? ',' : '.'};
}

void calculateInto(QLineEdit* result, TwoTextCalculation calculation, const QLineEdit* first,
                   const QLineEdit* second) {
    const std::string firstText = text(first);
    const std::string secondText = text(second);
    setText(result, check(calculation(firstText, secondText, numberFormat())));
}

void showModal(QDialog* dialog) {
    // The dialog belongs to its window as well as to this call: should the window go first, it
    // takes the dialog with it and the guard is left empty.
    const QPointer<QDialog> guard = dialog;
    guard->exec();
    delete guard.data();
}

void msgBox(const QString& prompt, QWidget* parent) {
    showMessage(QMessageBox::NoIcon, prompt, parent);
}

}  // namespace forms
