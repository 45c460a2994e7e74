#pragma once

#include <QString>

// The INF text the INF pane holds at start.
inline QString sampleInfText()
{
    return QStringLiteral("[section 1]\nitem_1= 111\nitem_2= 222.456\nitem_3= this is a string\ngroup_cnt=3\n\n"
                          "[section 2]\nitem_21= 111.123\nitem_22= 222\nitem_23= 333.567\ngroup_cnt=3\n\n");
}
