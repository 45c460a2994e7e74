/*
 * Looks for an active message box every 10 ms, notes its text and icon, and answers it with the
 * next button in the list.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>

MessageBoxAnswers::MessageBoxAnswers(QList<QMessageBox::StandardButton> buttons)
    : m_buttons(std::move(buttons))
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answerActiveBox(); });
    m_timer.start(10);
}

void MessageBoxAnswers::answerActiveBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    texts.append(box->text());
    icons.append(box->icon());
    // The entry is used up even if the box has no such button; that box is closed instead, as is
    // each one after the list runs out.
    QAbstractButton *button = m_buttons.isEmpty() ? nullptr : box->button(m_buttons.takeFirst());
    if (button)
        button->click();
    else
        box->close(); // a box closes with its escape button: Cancel, or its only one
}
