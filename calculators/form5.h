// The acceleration calculator: a speed over a time, in whatever units were typed.
#pragma once

#include <QWidget>

#include "ui_form5.h"

class Form5 : public QWidget {
    Q_OBJECT

public:
    explicit Form5(QWidget* parent = nullptr);

private:
    void Command1_Click();

    Ui::Form5 ui{};
};
