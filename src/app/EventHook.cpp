/*
 * Passes each filtered event to the stored function, which must not be empty.
 */
#include "app/EventHook.h"

EventHook::EventHook(Hook hook, QObject *parent)
    : QObject(parent), m_hook(std::move(hook))
{
}

bool EventHook::eventFilter(QObject *watched, QEvent *event)
{
    return m_hook(watched, event);
}
