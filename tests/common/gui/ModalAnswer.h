#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

// Modal windows are answered from timers that look at the active modal widget
// on every pass of an event loop, so they act inside the window's own loop and
// it does not matter when the window comes up.

// While it lives, answers the first modal widget of type W that becomes the
// active one.
template <class W>
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(W *)> answer)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, answer] {
            if (auto *widget = qobject_cast<W *>(QApplication::activeModalWidget())) {
                m_timer.stop();
                m_answered = true;
                answer(widget);
            }
        });
        m_timer.start();
    }

    bool answered() const { return m_answered; }

private:
    QTimer m_timer;
    bool m_answered = false;
};

// While it lives, answers every message box that becomes the active modal
// window: with the given buttons in order (closing a box that lacks the
// button), then as Esc would, or with what a chooser picks for each box; it
// records each box's text, icon and the button clicked (NoButton where the
// box was closed). A box the test did not expect is so closed and seen,
// never left to hang the test.
class MessageBoxAnswers
{
public:
    using Chooser = std::function<QMessageBox::StandardButton(const QMessageBox &box)>;

    explicit MessageBoxAnswers(QList<QMessageBox::StandardButton> buttons = {});
    explicit MessageBoxAnswers(Chooser choose);

    void clear();

    QStringList texts;
    QList<QMessageBox::Icon> icons;
    QList<QMessageBox::StandardButton> buttons;

private:
    void answerActiveBox();

    Chooser m_choose;
    QTimer m_timer;
};

// Calls the action once the active modal window is a widget of type W for
// which ready() holds; closes the modal window instead if that has not
// happened within a minute, so that the test fails rather than hangs. Unlike
// ModalAnswer it is not bound to a scope: it ends when it has acted.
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
