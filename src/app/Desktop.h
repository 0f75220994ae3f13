#pragma once
// The windowed start path; the SDL backend implements it (built when CATCOUNTER_HAVE_SDL is set).
#include "CommandLine.h"

int runDesktop(const CommandLine& cl);
