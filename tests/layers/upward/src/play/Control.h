#pragma once
#include "guests/Walk.h"
#include "platform/World.h"
