// The distance calculator: miles from a speed and a time, and the same distance in km.
#pragma once

#include <QWidget>

#include "ui_form2.h"

class Form2 : public QWidget {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

private:
    void Command1_Click();

    Ui::Form2 ui{};
};
