#pragma once
// The pop-ups and the please-wait window of this layer, given to the engine at start-up.

struct EngineServices;

void FillControlServices(EngineServices& services);
