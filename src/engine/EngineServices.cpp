/*
 * Builds the table on first use, whatever the start-up order.
 */
#include "engine/EngineServices.h"

EngineServices& GetEngineServices() {
    static EngineServices services;
    return services;
}
