#include <cstdio>

#include "Render/Edit/KYZUEditManager.h"
