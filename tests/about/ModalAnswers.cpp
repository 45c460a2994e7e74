/*
 * Polls for the active modal window every 10 ms, because a box's exec() holds up the test's own
 * code but still runs timers.
 */
#include "ModalAnswers.h"

#include <QAbstractButton>
#include <QApplication>

ModalAnswers::ModalAnswers(QList<QMessageBox::StandardButton> buttons)
    : m_buttons(std::move(buttons))
{
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::answer);
    m_timer.start(10);
}

void ModalAnswers::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    texts.append(box->text());
    // Either call can give null, when the box lacks the wanted button or has no escape button;
    // close() then ends the box, and the answer is spent all the same.
    QAbstractButton *button = m_buttons.isEmpty() ? box->escapeButton() : box->button(m_buttons.takeFirst());
    if (button)
        button->click();
    else
        box->close();
}
