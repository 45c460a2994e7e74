#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

// The looks the window offers and the one that is active. The native look is
// the platform's own style and palette; every other look is a palette on the
// Fusion style. Looks apply to the whole application.
class LookManager
{
public:
    static const QString NativeLook;  // "Windows"
    static const QString TreeLook;    // the tree's own look while a built-in look is active

    LookManager();
    // Gives the application its native look back if another one is active:
    // a chosen look lasts only as long as its manager.
    ~LookManager();
    LookManager(const LookManager &) = delete;
    LookManager &operator=(const LookManager &) = delete;

    // The native look first, then the built-in looks in their fixed order.
    QStringList names() const;
    const QString &activeName() const { return m_active; }
    bool isNativeActive() const { return m_active == NativeLook; }

    // The palette of a built-in look. Throws AppError for any other name.
    QPalette palette(const QString &name) const;

    // Makes the look of that exact name the application's look.
    // Throws AppError "Style '<name>' not found" and changes nothing when
    // there is no such look.
    void setActive(const QString &name);

private:
    QString m_active;
};
