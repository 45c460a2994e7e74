/*
 * Builds one set on the first call; callers change it through the reference.
 */
#include "about/AboutUnitValues.h"

AboutUnitValues &aboutUnit()
{
    static AboutUnitValues values;
    return values;
}
