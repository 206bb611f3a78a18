#include "runtime/forms.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>

#include <exception>

namespace forms {
namespace {

bool storedFlag(const QWidget* window, const char* name, bool platformDefault) {
    const QVariant value = window->property(name);
    return value.isValid() ? value.toBool() : platformDefault;
}

// One OK button under the application's title; returns when the user closes it.
void showMessage(QMessageBox::Icon icon, const QString& prompt, QWidget* parent) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), prompt, QMessageBox::Ok, parent);
    box.exec();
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
    // The run ends with the main window, which owns the default instances and so closes them.
    window->setAttribute(Qt::WA_QuitOnClose, false);
}

void show(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

std::string text(const QLineEdit* box) { return box->text().toStdString(); }

void setText(QLineEdit* box, std::string_view text) {
    box->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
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

void msgBox(const QString& prompt, QWidget* parent) {
    showMessage(QMessageBox::NoIcon, prompt, parent);
}

}  // namespace forms
