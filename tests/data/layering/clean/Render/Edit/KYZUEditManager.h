/*
 * Declares an empty class that KYEditManagerInternal derives from, beside one export include.
 */
#pragma once

#include "Render/Edit/KYEditExport.h"

class KYZUEditManager {};
