#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// While it lives, answers the first modal widget of type W that becomes the
// active one. The check runs on every pass of an event loop, so it acts inside
// the box's own loop and never outside one.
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
