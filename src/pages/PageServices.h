#pragma once
// Hands the engine the program's pages and pop-ups, once at start-up.

void InstallPageServices();
