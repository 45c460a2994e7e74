#include "ModalAnswer.h"

#include <QAbstractButton>

MessageBoxAnswers::MessageBoxAnswers(QList<QMessageBox::StandardButton> buttons)
    : MessageBoxAnswers([buttons](const QMessageBox &) mutable {
          return buttons.isEmpty() ? QMessageBox::NoButton : buttons.takeFirst();
      })
{
}

MessageBoxAnswers::MessageBoxAnswers(Chooser choose)
    : m_choose(std::move(choose))
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answerActiveBox(); });
    m_timer.start(0);
}

void MessageBoxAnswers::clear()
{
    texts.clear();
    icons.clear();
    buttons.clear();
}

void MessageBoxAnswers::answerActiveBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    texts.append(box->text());
    icons.append(box->icon());
    const QMessageBox::StandardButton chosen = m_choose(*box);
    QAbstractButton *button = chosen == QMessageBox::NoButton ? nullptr : box->button(chosen);
    buttons.append(button ? chosen : QMessageBox::NoButton);
    if (button)
        button->click();
    else
        box->close(); // a box closes with its escape button: Cancel, or its only one
}
