#pragma once
// Reading the host's power supplies from the kernel's power-supply class folder
// (/sys/class/power_supply on Linux): one subfolder per supply with small text files.

#include <string>

#include "platform/device/Device.h"

// The status of the supplies under root. Batteries of peripherals (scope "Device")
// and absent batteries do not count; without a battery the host runs on AC power.
SYSTEM_POWER_STATUS_EX ReadPowerSupplies(const std::string& root);
