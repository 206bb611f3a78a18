// The speed calculator: miles per hour from a distance and a time.
#pragma once

#include <QWidget>

#include "ui_form4.h"

class Form4 : public QWidget {
    Q_OBJECT

public:
    explicit Form4(QWidget* parent = nullptr);

private:
    void Command1_Click();

    Ui::Form4 ui{};
};
