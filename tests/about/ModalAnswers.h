#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers every message box that becomes the active modal window while it
// lives: with the given buttons in order, then with the escape button, and
// records each box's text. A box the test did not expect is so closed and
// seen, never left to hang the test.
class ModalAnswers : public QObject
{
    Q_OBJECT
public:
    explicit ModalAnswers(QList<QMessageBox::StandardButton> buttons = {});

    QStringList texts;

private:
    void answer();

    QList<QMessageBox::StandardButton> m_buttons;
    QTimer m_timer;
};

// Calls the action once the active modal window is a widget of type W for
// which ready() holds; closes the modal window instead if that has not
// happened within a minute, so that the test fails rather than hangs.
template <typename W, typename Ready, typename Action>
void whenModal(Ready ready, Action action)
{
    auto *timer = new QTimer;
    auto *giveUp = new QTimer(timer);
    giveUp->setSingleShot(true);
    giveUp->start(60000);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *wanted = qobject_cast<W *>(modal);
        if (wanted && ready(wanted)) {
            timer->deleteLater();
            timer->stop();
            action(wanted);
        } else if (!giveUp->isActive()) {
            timer->deleteLater();
            timer->stop();
            if (modal)
                modal->close();
        }
    });
    timer->start(10);
}
