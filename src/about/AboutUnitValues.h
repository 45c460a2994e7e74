#pragma once

#include <QString>

// The About unit's values: shared by every About box and kept for the whole
// run, so a box whose checks fail still knows what an earlier one found.
struct AboutUnitValues
{
    QString AppBaseName;
    QString VersionText;
    QString UpdateFolderUrl;
    QString IndexFileName;
    QString IndexLocalPath;
    QString OnlineFileName;
    QString OnlineVersion;
    QString OnlineWebsite;
    QString UpdateStatusText;
};

// The one set of unit values.
AboutUnitValues &aboutUnit();
