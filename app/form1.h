// The main window: one button per calculation, each opening its calculator window.
//
// Flow: a click on a button creates that calculator's single default instance on first use and
// shows it modeless beside this window. This window computes nothing and passes nothing on; its
// menu entries run nothing. Closing it ends the run and, since it owns the calculator windows,
// closes them too. F1 opens the About window over it.
#pragma once

#include <QMainWindow>

#include "runtime/forms.h"
#include "ui_form1.h"

class Form2;
class Form3;
class Form4;
class Form5;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;
    Form1(Form1&&) = delete;
    Form1& operator=(Form1&&) = delete;

private:
    void cmdDistance_Click();
    void cmdTime_Click();
    void cmdSpeed_Click();
    void Command1_Click();
    // F1: the About window, modal, loaded before it is shown.
    void showAbout();

    Ui::Form1 ui{};
    struct {
        forms::DefaultInstance<Form2> form2;
        forms::DefaultInstance<Form3> form3;
        forms::DefaultInstance<Form4> form4;
        forms::DefaultInstance<Form5> form5;
    } m_windows;
};
