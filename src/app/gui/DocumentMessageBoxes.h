#pragma once

#include "app/gui/CommandProgress.h"
#include "document/ScriptDocument.h"

#include <functional>

class QWidget;

// The document's questions and errors as the window's message boxes, and
// its long commands' progress as the window's progress dialog.
class DocumentMessageBoxes : public ScriptDocument::Host
{
public:
    DocumentMessageBoxes(QWidget *parent, std::function<void()> focusTree)
        : m_parent(parent), m_focusTree(std::move(focusTree)), m_progress(parent)
    {
    }

    bool confirmDeleteAll() override;
    void reportNothingToIndentBeneath() override;
    void reportAlreadyFullyOutdented() override;
    void focusTree() override { m_focusTree(); }
    void advance(qint64 done, qint64 total) override { m_progress.advance(done, total); }
    CommandProgress &progress() { return m_progress; }

private:
    QWidget *m_parent;
    std::function<void()> m_focusTree;
    CommandProgress m_progress;
};
