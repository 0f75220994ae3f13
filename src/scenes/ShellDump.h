#pragma once
// The driver's dump sections of the shell and the services: "intro", "options", "ads" and
// "services". Registering again replaces them.
void registerShellDumpSections();
