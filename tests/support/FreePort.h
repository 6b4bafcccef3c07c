// A free loopback port for tests that need a port nobody listens on, or one to hand to a program.
#pragma once

namespace testsupport {

// A port on 127.0.0.1 that was free a moment ago: bound to learn a free number, then released. Another
// process may take it meanwhile; callers that start a listener on it retry with a new one.
int freeLoopbackPort();

}  // namespace testsupport
