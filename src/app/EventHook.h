#pragma once

#include <QObject>
#include <functional>

// An event filter that hands every event to a function; the function returns
// true for the events it has consumed and false for those that pass on.
class EventHook : public QObject
{
    Q_OBJECT
public:
    using Hook = std::function<bool(QObject *watched, QEvent *event)>;

    EventHook(Hook hook, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Hook m_hook;
};
