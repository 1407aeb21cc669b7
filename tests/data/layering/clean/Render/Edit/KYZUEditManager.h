#pragma once

#include "Render/Effects/Blur.h"
#include "Render/Graph/Root.h"

class KYZUEditManager {};
