#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>

class QTimer;

// Answers the next modal message box with a button and keeps its text.
// It polls until a box is up, so it does not matter when the box appears.
class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(QMessageBox::StandardButton button);

    bool answered() const { return m_answered; }
    const QString &text() const { return m_text; }

private:
    void tryAnswer();

    QMessageBox::StandardButton m_button;
    QTimer *m_timer;
    bool m_answered = false;
    QString m_text;
};
