#pragma once

#include "document/ScriptDocument.h"

#include <functional>

class QWidget;

// The document's questions and errors as the window's message boxes.
class DocumentMessageBoxes : public ScriptDocument::Host
{
public:
    DocumentMessageBoxes(QWidget *parent, std::function<void()> focusTree)
        : m_parent(parent), m_focusTree(std::move(focusTree))
    {
    }

    bool confirmDeleteAll() override;
    void reportNothingToIndentBeneath() override;
    void reportAlreadyFullyOutdented() override;
    void focusTree() override { m_focusTree(); }

private:
    QWidget *m_parent;
    std::function<void()> m_focusTree;
};
