#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The bar above the tree that offers the tree of a window that died. It
// never blocks: the window works on while it shows.
class RecoverBar : public QWidget
{
    Q_OBJECT
public:
    explicit RecoverBar(QWidget *parent = nullptr);

    void offer(qsizetype items);

    QLabel *Label_recover;
    QPushButton *Button_recover_restore;
    QPushButton *Button_recover_discard;
};
