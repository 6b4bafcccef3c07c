// Boost.Asio as the servers include it: Boost 1.74's coroutine support uses std::exchange without
// including <utility>.
#pragma once

#include <utility>

#include <boost/asio.hpp>
