// The run records live with the project in the core; this name stays for existing includes.
#pragma once

#include "core/run_records.h"
