#pragma once

#include "inf/InfScanTarget.h"
#include "inf/InfStepTarget.h"
#include "items/PropertyGrid.h"

#include <QStringList>

// Plays the document for the scanner and logs each operation it is asked
// for, in order; it keeps no tree.
class InfCallLog : public InfScanTarget, public InfStepTarget
{
public:
    PropertyGrid &grid() override { return m_grid; }
    void commitPendingEdits() override { log << QStringLiteral("commitPendingEdits"); }
    // Logs the name cell as the scanner left it; an empty one means a stamped name.
    void addGroup() override { log << QStringLiteral("addGroup ") + m_grid.field(FieldRow::Text); }
    void outdent() override { log << QStringLiteral("outdent"); }
    void writeGridToNode() override { log << QStringLiteral("write ") + m_grid.field(FieldRow::Text); }
    void updateNodeIcon() override { log << QStringLiteral("icon"); }
    void addNode() override { log << QStringLiteral("addNode"); }
    void addChildNode() override { log << QStringLiteral("addChildNode"); }
    void applyStepLayout() override { log << QStringLiteral("stepLayout"); }
    void applyInfStepTemplate() override { log << QStringLiteral("template"); }
    QChar decimalSeparator() const override { return u'.'; }

    QStringList log;

private:
    PropertyGrid m_grid;
};
