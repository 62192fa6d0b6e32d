// Accelerator table 109: character rows (WM_SYSCHAR with Alt held).
#include "resources/accelerators.h"

#include "app/menu_command.h"

const platform::AcceleratorRow MAIN_ACCELERATORS[] = {
    {platform::ACCEL_ALT, '?', CMD_VERSION_INFO},
    {platform::ACCEL_ALT, '/', CMD_VERSION_INFO},
};

const std::size_t MAIN_ACCELERATOR_COUNT = sizeof MAIN_ACCELERATORS / sizeof MAIN_ACCELERATORS[0];
