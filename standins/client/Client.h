#pragma once
// One run of the stand-in client: checks, the work its keys ask for, the /Out log.
#include "Arguments.h"

namespace client {

// Returns the exit code: 0 done, 1 refused or failed.
int Run(const Arguments& args);

} // namespace client
