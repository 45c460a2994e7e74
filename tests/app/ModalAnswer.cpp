/*
 * Polls every 10 ms for an active modal message box, then notes its text and clicks the chosen
 * button, once per object.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

ModalAnswer::ModalAnswer(QMessageBox::StandardButton button)
    : m_button(button), m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ModalAnswer::tryAnswer);
    m_timer->start();
}

void ModalAnswer::tryAnswer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // Stopped before the click, as whatever the click sets off may run an event loop and fire the
    // timer again.
    m_timer->stop();
    m_text = box->text();
    m_answered = true;
    box->button(m_button)->click();
}
