#include "items/Lower.h"
#include "tree/Same.h"
#include <QString>
#include <QtCore/QList>
