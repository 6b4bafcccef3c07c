// Raises the process's limit of open files for servers that hold thousands of connections.
#pragma once

namespace tessarion::servers {

// Raises the soft limit of open file descriptors to the hard limit; does nothing when that fails.
void raiseDescriptorLimit();

}  // namespace tessarion::servers
