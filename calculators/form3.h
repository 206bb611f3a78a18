// The time calculator: hours from a distance and a speed.
#pragma once

#include <QWidget>

#include "ui_form3.h"

class Form3 : public QWidget {
    Q_OBJECT

public:
    explicit Form3(QWidget* parent = nullptr);

private:
    void Command1_Click();

    Ui::Form3 ui{};
};
