#pragma once
#include "state/Data.h"
