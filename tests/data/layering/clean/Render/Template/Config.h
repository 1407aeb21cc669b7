#pragma once

#include "Render/Graph/Root.h"

class Config {};
