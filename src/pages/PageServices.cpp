#include "pages/PageServices.h"

#include "controls/ControlServices.h"
#include "engine/EngineServices.h"
#include "pages/PageLaunchers.h"

void InstallPageServices() {
    EngineServices& services = GetEngineServices();
    FillControlServices(services);
    services.ShowImagePreview = ShowImagePreview;
}
